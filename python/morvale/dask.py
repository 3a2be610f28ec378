"""The build on a Dask cluster: the rows stay where they are, in blocks.

Each block of ``block_rows`` rows is held by a worker for the whole fit, and
every task that uses a block runs on the worker that holds it. A layer is
three rounds: every block's training sums come to the client, which adds them
in block order and solves every pair; every block's checking sums under that
solution (sent once to each worker) come back the same way; the nodes the
layer carries go out, and every block computes its next columns in place.
Only sums and node definitions move, so the network depends on the data and
``block_rows`` alone: it is the one ``morvale build --block-rows`` builds, on
any number of workers.
"""

import contextlib
import time
import uuid
import warnings

import dask
import dask.array as da
import dask.dataframe as dd
import numpy as np
from dask.sizeof import sizeof
from distributed import Future, default_client, wait

from ._core import _HeldBlock, _default_training, _fit_blocked, _request
from ._options import OPTIONS

# How long a fit waits for a worker that can run it before it gives up.
DEFAULT_TIMEOUT = 60.0
# How often a round looks at the cluster while its tasks run.
_POLL_SECONDS = 0.2
# How often the solution is sent again when a worker is lost as it goes out.
_SEND_TRIES = 5
# Run on a worker by name, so that a worker without the module can answer.
_MODULE_CHECK = "import morvale._core"
# Choices that other rows or other sums than the blocks' own would need: the Dask build takes their defaults only.
_DEFAULT_ONLY = ("node", "criterion", "shuffle", "every", "algorithm", "solver", "ridge", "clip", "blend")


class HeldBlock:
    """A block as a worker holds it: its rows and the layers it has carried.

    The carried columns are a function of the rows and those layers, so a
    copy (when Dask moves or rebuilds a block) is made from them alone.
    """

    def __init__(self, X, y, block, layout, carried=()):
        self.block, self.layout = block, layout
        self.carried = list(carried)
        self._core = _HeldBlock(X, y, block, *layout)
        for layer in self.carried:
            self._core.carry(layer)

    @property
    def nbytes(self):
        return self._core.nbytes

    def __reduce__(self):
        return HeldBlock, (*self._core.source(), self.block, self.layout, self.carried)


# Dask decides what to move, spill and steal by the sizes it is told.
sizeof.register(HeldBlock)(lambda held: held.nbytes)


def _hold(X, y, block, layout, carried=()):
    return HeldBlock(np.ascontiguousarray(X, dtype=np.float64), np.ascontiguousarray(y, dtype=np.float64),
                     block, layout, carried)


def _training_sums(held, input_count, first_layer):
    return held._core.training_sums(input_count, first_layer)


def _checking_sums(held, input_count, first_layer, solution):
    return held._core.checking_sums(input_count, first_layer, solution)


def _carry(held, layer):
    # In place, and the block returned under a key of its own.
    held._core.carry(layer)
    held.carried.append(layer)
    return held


class _Workers:
    """The workers a fit may use: those alive that import the module, each checked once as it joins."""

    def __init__(self, client, timeout):
        self.client, self.timeout = client, timeout
        self.able, self.unable = set(), {}

    def current(self):
        if self.client.status != "running":
            raise ConnectionError(f"the client's connection to the scheduler is {self.client.status}")
        # Bounded: a client whose scheduler has just gone would wait as long as it tries to reconnect.
        identity = self.client.sync(self.client.scheduler.identity, callback_timeout=self.timeout)
        live = set(identity["workers"])
        new = live - self.able - set(self.unable)
        if new:
            answers = self.client.run(exec, _MODULE_CHECK, workers=sorted(new), on_error="return")
            for address, answer in answers.items():
                if isinstance(answer, BaseException):
                    self.unable[address] = answer
                    warnings.warn(f"Dask worker {address} cannot import morvale ({answer}); it gets no block",
                                  RuntimeWarning, stacklevel=2)
                else:
                    self.able.add(address)
        self.able &= live
        return self.able

    def refuse_unable(self):
        if self.unable:
            named = "; ".join(f"{address}: {answer}" for address, answer in sorted(self.unable.items()))
            raise RuntimeError(f"a Dask worker cannot import morvale ({named}); install the module on every worker")


class _Exchange:
    """The held blocks, the rounds of each layer on them, and the bytes they move.

    Every task of block k runs on the one worker that holds it (holders[k]),
    so no block moves. When that worker is gone, the block is made again on
    another from its chunk and the layers carried so far, and its task sent
    there: the same sums, wherever they are made.
    """

    def __init__(self, client, workers, chunks, layout, timeout, progress):
        self.client, self.workers, self.chunks, self.layout = client, workers, chunks, layout
        self.timeout, self.progress = timeout, progress
        self.token = uuid.uuid4().hex[:8]
        self.blocks, self.holders, self.carried = [], [], []
        self.training_blocks = 0
        self.layer_bytes = []
        self.keys = []

    def _stage(self, name):
        return f"{name} of layer {len(self.layer_bytes)}" if self.layer_bytes else name

    def _submit(self, name, k, function, *arguments):
        key = f"morvale-{name}-{len(self.layer_bytes)}-{k + 1}-{self.token}-{len(self.keys) + 1}"
        self.keys.append(key)
        return self.client.submit(function, *arguments, key=key, workers=[self.holders[k]],
                                  allow_other_workers=False, pure=False)

    def _wait_for_workers(self, stage):
        since = time.monotonic()
        while not self.workers.current():
            if time.monotonic() - since > self.timeout:
                raise TimeoutError(f"no Dask worker that can run the fit for {self.timeout:g} s ({stage}); "
                                   "start workers with the module installed, or give fit a longer timeout")
            time.sleep(_POLL_SECONDS)
        return sorted(self.workers.able)

    def hold(self):
        """The blocks made from their chunks, in runs of consecutive blocks on each able worker."""
        able = self._wait_for_workers("holding the blocks")
        count = len(self.chunks)
        # Runs of the training blocks and runs of the rest, each part over every worker, so that the training
        # sums (of the training blocks alone) are shared as evenly as the checking sums.
        training = self.training_blocks
        self.holders = [able[k * len(able) // training] if k < training
                        else able[(k - training) * len(able) // (count - training)] for k in range(count)]
        # One compute for all, so that what the chunks share (a source array, a file) is sent and read once.
        computed = self.client.compute([part for chunk in self.chunks for part in chunk])
        self.blocks = [self._submit("hold", k, _hold, *computed[2 * k:2 * k + 2], k + 1, self.layout)
                       for k in range(count)]
        self._finish("hold", self.blocks, None, gather=False)

    def _chunk(self, k):
        return self.client.compute(list(self.chunks[k]))  # from its source, wherever Dask makes it

    def _rehold(self, k):
        """Block k made again on the able worker holding the fewest blocks."""
        able = self._wait_for_workers(self._stage(f"holding block {k + 1} again"))
        self.holders[k] = min(able, key=lambda address: (self.holders.count(address), address))
        self.blocks[k] = self._submit("hold", k, _hold, *self._chunk(k), k + 1, self.layout, list(self.carried))

    def _finish(self, name, futures, task_of, gather=True):
        """Waits for futures (task k of block k, task_of(k) its function and arguments); a task whose worker is
        gone goes where its block is made again. The results, or with gather False the futures themselves."""
        stage = self._stage(name)
        with self._scheduler_watch(stage):
            while True:
                try:
                    wait(futures, timeout=_POLL_SECONDS)
                    break
                except TimeoutError:
                    pass
                if self.progress is not None:
                    self.progress(len(self.layer_bytes), name, sum(f.done() for f in futures), len(futures))
                self._wait_for_workers(stage)
                for k, future in enumerate(futures):
                    if not future.done() and self.holders[k] not in self.workers.able:
                        future.cancel()
                        self._rehold(k)  # for the blocks' own round, this is the task
                        if task_of is not None:
                            futures[k] = self._submit(name, k, *task_of(k))
            if self.progress is not None:
                self.progress(len(self.layer_bytes), name, len(futures), len(futures))
            return self.client.gather(futures) if gather else futures

    @contextlib.contextmanager
    def _scheduler_watch(self, stage):
        """The failure of a call to a scheduler that is gone, told as that, with its own cause after it."""
        try:
            yield
        except Exception as error:
            if self.client.status != "running":
                raise ConnectionError(f"the Dask scheduler was lost during {stage}") from error
            raise

    def _round(self, name, function, count, *arguments, gather=True):
        with self._scheduler_watch(self._stage(name)):
            able = self.workers.current()
            for k in range(count):
                if self.holders[k] not in able:
                    self._rehold(k)
            futures = [self._submit(name, k, function, self.blocks[k], *arguments) for k in range(count)]
        return self._finish(name, futures, lambda k: (function, self.blocks[k], *arguments), gather)

    def training_sums(self, input_count, first_layer):
        self.layer_bytes.append(0)
        sums = self._round("training-sums", _training_sums, self.training_blocks, input_count, first_layer)
        self.layer_bytes[-1] += sum(s.nbytes for s in sums)
        return sums

    def _send_to_holders(self, value):
        """value sent once to each live holder (a block of a lost holder fetches it), and to how many; a worker
        lost between the look at the cluster and the sending is left out on the next try."""
        for attempt in range(_SEND_TRIES):
            holders = sorted(set(self.holders) & self.workers.current())
            holders = holders or self._wait_for_workers(self._stage("checking-sums"))
            try:
                return self.client.scatter(value, workers=holders, broadcast=True, hash=False), len(holders)
            except (KeyError, OSError):
                if attempt + 1 == _SEND_TRIES:
                    raise
                time.sleep(_POLL_SECONDS)

    def checking_sums(self, input_count, first_layer, solution):
        sent, holders = self._send_to_holders(solution)
        try:
            sums = self._round("checking-sums", _checking_sums, len(self.blocks), input_count, first_layer, sent)
        finally:
            sent.release()
        self.layer_bytes[-1] += solution.nbytes * holders + sum(s.nbytes for s in sums)
        return sums

    def carry(self, layer):
        self.layer_bytes[-1] += layer.nbytes * len(set(self.holders))
        # The blocks themselves, each staying on its worker under its new key.
        self.blocks = self._round("carry", _carry, len(self.blocks), layer, gather=False)
        self.carried.append(layer)

    def release(self):
        """Cancels every task of the fit still on the cluster; nothing to do when the scheduler is gone.

        By key: a future dropped by the fit tells the scheduler only when the garbage collector gets to it."""
        if self.client.status != "running":
            return
        with contextlib.suppress(Exception):
            self.client.cancel([Future(key, self.client, inform=False) for key in self.keys], force=True)


def _refuse_what_blocks_cannot_build(values):
    for name in _DEFAULT_ONLY:
        if values[name] != OPTIONS[name]["default"]:
            raise ValueError(f"{name}: the Dask build offers only {OPTIONS[name]['default_text']}, not "
                             f"{values[name]!r}: the leading rows train, each node of six terms solved from the "
                             "blocks' sums as by default and chosen by the error on the checking rows")


def _as_blocks(X, y, block_rows):
    frames = [values for values in (X, y) if isinstance(values, (dd.DataFrame, dd.Series))]
    if frames:
        # One read of what X and y share (a dd.read_csv): their lengths and the blocks come from it.
        persisted = iter(dask.persist(*frames))
        X, y = (next(persisted) if isinstance(v, (dd.DataFrame, dd.Series)) else v for v in (X, y))

    def as_array(values, name):
        if isinstance(values, (dd.DataFrame, dd.Series)):
            values = values.to_dask_array(lengths=True)
        elif not isinstance(values, da.Array):
            values = da.from_array(np.asarray(values))
        if any(np.isnan(size) for sizes in values.chunks for size in sizes):
            raise ValueError(f"{name} has chunks of unknown length; compute them first (to_dask_array(lengths=True))")
        return values

    X, y = as_array(X, "X"), as_array(y, "y")
    if X.ndim != 2 or X.shape[1] < 2:
        raise ValueError(f"X must be a 2-D array with at least 2 columns (X variables), not of shape {X.shape}")
    if y.ndim != 1 or y.shape[0] != X.shape[0]:
        raise ValueError(f"y must be a 1-D array of one value per row of X ({X.shape[0]}), not of shape {y.shape}")
    X = X.astype(np.float64).rechunk((block_rows, X.shape[1]))
    y = y.astype(np.float64).rechunk((block_rows,))
    return X, y


def fit(X, y, training=None, *, client=None, callback=None, report=None, progress=None, timeout=DEFAULT_TIMEOUT,
        **options):
    """Builds a network from X and y (dask.array, dask.dataframe or arrays) on a Dask cluster.

    The first ``training`` rows are fitted (two thirds of them, at least 6,
    by default), the rest check. The build options are ``Regressor``'s, a
    None taking the core's default. ``client`` is the cluster's
    ``distributed.Client`` (the current one by default). ``callback(layer,
    error)`` is called after each layer; ``progress(layer, stage, done,
    total)`` while a layer's tasks run (stage "hold", "training-sums",
    "checking-sums" or "carry"; the tasks are named after the stage in Dask's
    dashboard too); ``report``, a list when given, receives the bytes moved
    in each layer. A fit with no worker that can run it for ``timeout``
    seconds ends in a ``TimeoutError``; a lost scheduler in a
    ``ConnectionError``. Returns a :class:`morvale.Network` equal to the one
    ``morvale build --block-rows block_rows`` builds.
    """
    network, _ = _fit(X, y, training, client, callback, report, progress, timeout, options)
    return network


def _fit(X, y, training, client, callback, report, progress, timeout, options):
    """fit's network with each layer's smallest error."""
    values = _request(training=training, **options)
    _refuse_what_blocks_cannot_build(values)
    block_rows = values["block_rows"]
    options.pop("block_rows", None)  # the driver takes it with the layout
    if not isinstance(timeout, (int, float)) or not timeout > 0:
        raise ValueError(f"timeout must be a positive number of seconds, not {timeout!r}")
    client = client or default_client()
    workers = _Workers(client, float(timeout))
    workers.current()
    workers.refuse_unable()
    X, y = _as_blocks(X, y, block_rows)
    observations, variables = X.shape
    if training is None:
        training = _default_training(observations)
    layout = (observations, training, block_rows)
    chunks = list(zip(X.to_delayed().ravel(), y.to_delayed().ravel()))
    exchange = _Exchange(client, workers, chunks, layout, float(timeout), progress)
    exchange.training_blocks = -(-training // block_rows)  # training rows out of bounds are the driver's to refuse
    try:
        exchange.hold()
        built = _fit_blocked(observations, training, block_rows, variables, exchange.training_sums,
                             exchange.checking_sums, exchange.carry, callback=callback, **options)
    finally:
        exchange.release()
    if report is not None:
        report.extend(exchange.layer_bytes)
    return built


from ._dask_regressor import Regressor  # noqa: E402  (it builds with fit above)
