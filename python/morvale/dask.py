"""The build on a Dask cluster: the rows stay where they are, in blocks.

Each block of ``block_rows`` rows is held by a worker for the whole fit, and
every task that uses a block runs on the worker that holds it. A layer is two
rounds of one task per worker over every block it holds: the training sums,
folded in block order on one worker, come to the client as one total, which
solves every pair; then the checking sums under that solution (sent with each
worker's task) come back the same way. The nodes a layer carries travel with
the next layer's tasks, and every block computes its next columns in place
before it is summed. Only sums and node definitions move, so the network
depends on the data and ``block_rows`` alone: it is the one ``morvale build
--block-rows`` builds, on any number of workers.
"""

import contextlib
import threading
import time
import uuid
import warnings

import dask
import dask.array as da
import dask.dataframe as dd
import numpy as np
from dask.sizeof import sizeof
from distributed import Future, default_client, wait

from ._core import _HeldBlock, _default_training, _fit_blocked, _fold_checking, _fold_training, _request
from ._options import OPTIONS

# How long a fit waits for a worker that can run it before it gives up.
DEFAULT_TIMEOUT = 60.0
# How often a round looks at the cluster while its tasks run.
_POLL_SECONDS = 0.2
# Run on a worker by name, so that a worker without the module can answer.
_MODULE_CHECK = "import morvale._core"
# Choices that other rows or other sums than the blocks' own would need: the Dask build takes their defaults only.
_DEFAULT_ONLY = ("node", "criterion", "shuffle", "every", "algorithm", "solver", "ridge", "clip", "blend")


class HeldBlock:
    """A block as a worker holds it: its rows and the layers it has carried.

    Once it has carried the first layer it keeps y and its carried columns
    alone (no later layer reads X), and a copy (when Dask spills or rebuilds
    a block) is made from what it keeps.
    """

    def __init__(self, X, y, block, layout, carried=()):
        self.block, self.layout = block, layout
        self.carried = []
        self._core = _HeldBlock(X, y, block, *layout)
        # Dask may spill (pickle) a block from another thread while a task carries it without the GIL.
        self._changing = threading.Lock()
        self.catch_up(carried)

    @classmethod
    def _restored(cls, y, columns, block, layout, carried):
        held = cls.__new__(cls)
        held.block, held.layout, held.carried = block, layout, list(carried)
        held._core = _HeldBlock.restored(y, columns, block, *layout)
        held._changing = threading.Lock()
        return held

    @property
    def nbytes(self):
        return self._core.nbytes

    def catch_up(self, layers):
        """Carries those of the fit's layers it has not: a copy spilled before a carry is behind.

        What is lacking is looked at under the lock too: a round sent again after a lost worker can run beside the
        one it replaced, on the same block."""
        with self._changing:
            for layer in layers[len(self.carried):]:
                self._core.carry(layer)
                self.carried.append(layer)

    def __reduce__(self):
        with self._changing:
            if not self.carried:
                return HeldBlock, (*self._core.source(), self.block, self.layout)
            return HeldBlock._restored, (*self._core.carried(), self.block, self.layout, list(self.carried))


# Dask decides what to move, spill and steal by the sizes it is told.
sizeof.register(HeldBlock)(lambda held: held.nbytes)


def _hold(X, y, block, layout, carried=()):
    return HeldBlock(np.ascontiguousarray(X, dtype=np.float64), np.ascontiguousarray(y, dtype=np.float64),
                     block, layout, carried)


def _sums_of_blocks(layers, input_count, first_layer, solution, *held):
    """The training sums of each of held (its checking sums, given the solution), each block brought up to date
    first: a worker's one task of a round."""
    sums = []
    for block in held:
        block.catch_up(layers)
        if solution is None:
            sums.append(block._core.training_sums(input_count, first_layer))
        else:
            sums.append(block._core.checking_sums(input_count, first_layer, solution))
    return sums


def _folded(training, input_count, order, *sums_of_workers):
    """Every block's sums folded in block order; order names each block's (worker's task, place in it)."""
    fold = _fold_training if training else _fold_checking
    return fold(None, [sums_of_workers[task][place] for task, place in order], input_count)


def _placed(layout, able):
    """Each block's holder among able: the training blocks one by one to the worker with the fewest training rows
    so far, then the rest to the one with the fewest checking rows, so that each round's rows are shared as evenly
    as whole blocks allow."""
    observations, training, block_rows = layout
    holders, fitted, checked = [], dict.fromkeys(able, 0), dict.fromkeys(able, 0)
    for first in range(0, observations, block_rows):
        rows = min(block_rows, observations - first)
        fitting = min(max(training - first, 0), rows)
        holder = min(able, key=lambda address: (fitted, checked)[fitting == 0][address])
        fitted[holder] += fitting
        checked[holder] += rows - fitting
        holders.append(holder)
    return holders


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

    Every task that uses block k runs on the one worker that holds it
    (holders[k]), so no block moves. A round is one task per holder over its
    blocks and a fold of their sums, in block order, on the holder of the
    most of them. When a worker of a round is gone, its blocks are made again
    on others from their chunks and the layers carried so far, and the round
    is run again: the same sums, wherever they are made.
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

    def _key(self, name, where):
        key = f"morvale-{name}-{len(self.layer_bytes)}-{where}-{self.token}-{len(self.keys) + 1}"
        self.keys.append(key)
        return key

    def _submit(self, name, where, function, *arguments):
        return self.client.submit(function, *arguments, key=self._key(name, where), workers=[where],
                                  allow_other_workers=False, pure=False)

    def _holding(self, k):
        """The task that makes block k on its holder, its chunk in the same graph: computed as it is held, and
        released once it is (a chunk given to a task as a future stays wanted for as long as the fit)."""
        with dask.annotate(workers=[self.holders[k]], allow_other_workers=False):
            return dask.delayed(_hold, pure=False)(*self.chunks[k], k + 1, self.layout, list(self.carried),
                                                   dask_key_name=self._key("hold", self.holders[k]))

    def _wait_for_workers(self, stage):
        since = time.monotonic()
        while not self.workers.current():
            if time.monotonic() - since > self.timeout:
                raise TimeoutError(f"no Dask worker that can run the fit for {self.timeout:g} s ({stage}); "
                                   "start workers with the module installed, or give fit a longer timeout")
            time.sleep(_POLL_SECONDS)
        return sorted(self.workers.able)

    def hold(self):
        """The blocks made from their chunks, each on the able worker _placed gives it."""
        self.holders = _placed(self.layout, self._wait_for_workers("holding the blocks"))
        count = len(self.chunks)
        # One compute for all, so that what the chunks share (a source array, a file) is sent and read once.
        self.blocks = self.client.compute([self._holding(k) for k in range(count)])
        with self._scheduler_watch(self._stage("hold")):
            while not self._waited(self.blocks, set(self.holders), "hold", [1] * count):
                for k in range(count):
                    if self.holders[k] not in self.workers.able:
                        self.blocks[k].cancel()
                        self._rehold(k)
            self._report("hold", count, count)

    def _rehold(self, k):
        """Block k made again on the able worker holding the fewest blocks."""
        able = self._wait_for_workers(self._stage(f"holding block {k + 1} again"))
        self.holders[k] = min(able, key=lambda address: (self.holders.count(address), address))
        self.blocks[k] = self.client.compute(self._holding(k))  # from its source, wherever Dask makes it

    def _report(self, name, done, total):
        if self.progress is not None:
            self.progress(len(self.layer_bytes), name, done, total)

    def _waited(self, futures, involved, name, blocks_of):
        """True once futures are done; False as soon as a worker involved is gone. Reports the blocks done
        (blocks_of[i] of futures[i]) meanwhile."""
        while True:
            try:
                wait(futures, timeout=_POLL_SECONDS)
                return True
            except TimeoutError:
                pass
            self._report(name, sum(n for f, n in zip(futures, blocks_of) if f.done()), sum(blocks_of))
            self._wait_for_workers(self._stage(name))
            if not involved <= self.workers.able:
                return False

    @contextlib.contextmanager
    def _scheduler_watch(self, stage):
        """The failure of a call to a scheduler that is gone, told as that, with its own cause after it."""
        try:
            yield
        except Exception as error:
            if self.client.status != "running":
                raise ConnectionError(f"the Dask scheduler was lost during {stage}") from error
            raise

    def _round(self, name, count, input_count, first_layer, solution=None):
        """Blocks 1..count's sums folded in block order, as (blocks, sums), and the bytes that moved."""
        with self._scheduler_watch(self._stage(name)):
            while True:
                # The workers as last seen: one lost since is seen by the round's wait.
                for k in range(count):
                    if self.holders[k] not in self.workers.able:
                        self._rehold(k)
                runs = {}
                for k in range(count):
                    runs.setdefault(self.holders[k], []).append(k)
                holders = list(runs)
                tasks = [self._submit(name, holder, _sums_of_blocks, self.carried, input_count, first_layer,
                                      solution, *(self.blocks[k] for k in runs[holder])) for holder in holders]
                order = [(holders.index(self.holders[k]), runs[self.holders[k]].index(k)) for k in range(count)]
                folder = max(holders, key=lambda holder: len(runs[holder]))
                total = self._submit(f"{name}-fold", folder, _folded, solution is None, input_count, order, *tasks)
                if self._waited([*tasks, total], set(holders), name, [len(runs[h]) for h in holders] + [0]):
                    try:
                        folded = self.client.gather(total, direct=True)
                        break
                    except Exception:
                        if folder in self.workers.current():
                            raise
                self.client.cancel([*tasks, total], force=True)
        self._report(name, count, count)
        sent = (0 if solution is None else solution.nbytes) + sum(layer.nbytes for layer in self.carried)
        # Every block's sums but the folder's own go to the folder, and the total to the client.
        return folded, sent * len(holders) + folded[1].nbytes * (count - len(runs[folder]) + 1)

    def training_sums(self, input_count, first_layer):
        self.layer_bytes.append(0)
        folded, moved = self._round("training-sums", self.training_blocks, input_count, first_layer)
        self.layer_bytes[-1] += moved
        return folded

    def checking_sums(self, input_count, first_layer, solution):
        folded, moved = self._round("checking-sums", len(self.blocks), input_count, first_layer, solution)
        self.layer_bytes[-1] += moved
        return folded

    def carry(self, layer):
        # Sent with the next layer's tasks, each block carrying it before it is summed; after the last, never.
        self.carried.append(layer)
        # Once a layer, a look at the cluster: a worker that joined is asked to import the module.
        with self._scheduler_watch(self._stage("carry")):
            self.workers.current()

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
    total)`` with the blocks done while a layer's tasks run (stage "hold",
    "training-sums" or "checking-sums"; the tasks are named after the stage in
    Dask's dashboard too); ``report``, a list when given, receives the bytes moved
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
