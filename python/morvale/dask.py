"""The build on a Dask cluster: the rows stay where they are, in blocks.

Each block of ``block_rows`` rows is held by a worker for the whole fit. A
layer is three rounds: every block's training sums come to the client, which
adds them in block order and solves every pair; every block's checking sums
under that solution come back the same way; the nodes the layer carries go
out, and every block computes its next columns in place. Only sums and node
definitions move, so the network depends on the data and ``block_rows``
alone: it is the one ``morvale build --block-rows`` builds, on any number of
workers.
"""

import dask
import dask.array as da
import dask.dataframe as dd
import numpy as np
from distributed import default_client, wait

from ._core import _HeldBlock, _default_training, _fit_blocked, _request
from ._options import DEFAULT_MAX_LAYERS


class HeldBlock:
    """A block as a worker holds it: its source chunk and the layers it has carried.

    The carried columns are a function of the chunk and those layers, so a
    copy (when Dask moves or rebuilds a block) is made from them alone.
    """

    def __init__(self, X, y, block, layout, carried=()):
        self.X, self.y, self.block, self.layout = X, y, block, layout
        self.carried = list(carried)
        self._core = _HeldBlock(X, y, block, *layout)
        for layer in self.carried:
            self._core.carry(layer)

    def __reduce__(self):
        return HeldBlock, (self.X, self.y, self.block, self.layout, self.carried)


def _hold(X, y, block, layout):
    return HeldBlock(np.ascontiguousarray(X, dtype=np.float64), np.ascontiguousarray(y, dtype=np.float64),
                     block, layout)


def _training_sums(held, input_count, first_layer):
    return held._core.training_sums(input_count, first_layer)


def _checking_sums(held, input_count, first_layer, solution):
    return held._core.checking_sums(input_count, first_layer, solution)


def _carry(held, layer):
    # In place, and the block returned under a key of its own: the chain of
    # carries from the chunk is what Dask replays when a worker is lost.
    held._core.carry(layer)
    held.carried.append(layer)
    return held


class _Exchange:
    """The rounds of each layer on the held blocks, and the bytes they move."""

    def __init__(self, client, blocks, training_blocks):
        self.client, self.blocks, self.training_blocks = client, blocks, training_blocks
        self.layer_bytes = []

    def _gather(self, function, blocks, *arguments):
        futures = self.client.map(function, blocks, *[[a] * len(blocks) for a in arguments], pure=False)
        sums = self.client.gather(futures)  # in the order of blocks: block 1 first
        self._count(sum(s.nbytes for s in sums))
        return sums

    def _count(self, size):
        self.layer_bytes[-1] += size

    def training_sums(self, input_count, first_layer):
        self.layer_bytes.append(0)
        return self._gather(_training_sums, self.blocks[:self.training_blocks], input_count, first_layer)

    def checking_sums(self, input_count, first_layer, solution):
        self._count(solution.nbytes * len(self.blocks))
        return self._gather(_checking_sums, self.blocks, input_count, first_layer, solution)

    def carry(self, layer):
        self._count(layer.nbytes * len(self.blocks))
        self.blocks = self.client.map(_carry, self.blocks, [layer] * len(self.blocks), pure=False)
        wait(self.blocks)


def _check_workers(client):
    try:
        client.run(exec, "import morvale._core")
    except ImportError as error:
        raise RuntimeError(f"a Dask worker cannot import morvale ({error}); install the module on every worker") \
            from None


def _as_blocks(X, y, block_rows):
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


def fit(X, y, training=None, block_rows=None, max_layers=DEFAULT_MAX_LAYERS, stop_percent=None, min_error=None,
        keep=None, threads=None, client=None, callback=None, report=None):
    """Builds a network from X and y (dask.array, dask.dataframe or arrays) on a Dask cluster.

    The first ``training`` rows are fitted (two thirds of them, at least 6,
    by default), the rest check. The build options are ``Regressor``'s, a
    None taking the core's default. ``client`` is the cluster's
    ``distributed.Client`` (the current one by default). ``callback(layer,
    error)`` is called after each layer; ``report``, a list when given,
    receives the bytes moved in each layer. Returns a :class:`morvale.Network`
    equal to the one ``morvale build --block-rows block_rows`` builds.
    """
    options = dict(max_layers=max_layers, stop_percent=stop_percent, min_error=min_error, keep=keep, threads=threads)
    block_rows = _request(training=training, block_rows=block_rows, **options)["block_rows"]
    client = client or default_client()
    _check_workers(client)
    X, y = _as_blocks(X, y, block_rows)
    observations, variables = X.shape
    if training is None:
        training = _default_training(observations)
    layout = (observations, training, block_rows)
    chunks = zip(X.to_delayed().ravel(), y.to_delayed().ravel())
    hold = dask.delayed(_hold, pure=False)
    held = [hold(x_chunk, y_chunk, k + 1, layout) for k, (x_chunk, y_chunk) in enumerate(chunks)]
    blocks = client.compute(held)
    training_blocks = -(-training // block_rows)  # training rows out of bounds are the driver's to refuse
    exchange = _Exchange(client, blocks, training_blocks)
    try:
        network, _ = _fit_blocked(observations, training, block_rows, variables, exchange.training_sums,
                                  exchange.checking_sums, exchange.carry, callback=callback, **options)
    finally:
        client.cancel(exchange.blocks)
    if report is not None:
        report.extend(exchange.layer_bytes)
    return network
