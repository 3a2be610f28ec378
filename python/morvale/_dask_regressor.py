"""morvale.Regressor over dask arrays and dataframes: fitted on the cluster,
predicting chunk by chunk on the workers."""

import inspect

import dask
import dask.array as da
import dask.dataframe as dd
import numpy as np
from sklearn.utils.validation import check_is_fitted

from . import _notebook
from ._options import parameters_doc
from ._regressor import Regressor as _InMemory
from .dask import DEFAULT_TIMEOUT, _fit

# Parameters of the cluster, beside the build options.
_CLUSTER = ("client", "timeout")


def _predicted_chunk(chunk, network):
    return network.predict(np.ascontiguousarray(chunk, dtype=np.float64))


def _lazy(values):
    """values as a dask array, without reading them: a dataframe's partitions keep their unknown lengths."""
    if isinstance(values, (dd.DataFrame, dd.Series)):
        return values.to_dask_array()
    if isinstance(values, da.Array):
        return values
    return da.from_array(np.asarray(values))


def _along(values, predicted):
    """values in the row chunks of predicted, so that the two pair chunk by chunk."""
    values = _lazy(values).astype(np.float64)
    if values.ndim != 1:
        raise ValueError(f"y must be 1-D, not of shape {values.shape}")
    if not any(np.isnan(predicted.chunks[0])):
        return values.rechunk(predicted.chunks)
    # The lengths of a dataframe's partitions are known only once read: y must come in X's partitions.
    if values.numblocks != predicted.numblocks:
        raise ValueError(f"y must come in the {predicted.numblocks[0]} partitions of X, not in {values.numblocks[0]}")
    return values


class Regressor(_InMemory):
    """morvale.Regressor on a Dask cluster: the rows stay on the workers.

    ``fit`` builds with :func:`morvale.dask.fit`, the network equal to the one
    ``morvale.Regressor`` (and ``morvale build --block-rows``) builds from the
    same rows with the same ``block_rows``; ``predict`` returns a lazy dask
    array, the network applied to each chunk where it is; ``score`` is R²,
    reduced on the workers. Options the Dask build cannot honour are refused
    by ``fit``.

    Parameters
    ----------
{parameters}
    client : distributed.Client or None
        The cluster's client; by default the current one.
    timeout : float
        Seconds ``fit`` waits for a worker that can run it before a ``TimeoutError``; 60 by default.

    Attributes
    ----------
    network_ : Network
        The network built.
    layer_errors_ : list of float
        The smallest error of each layer built, first layer first.
    n_features_in_ : int
        Columns of X seen by ``fit``.
    feature_names_in_ : ndarray of str
        Column names of X, when ``fit`` was given a dataframe with string names.
    """

    def __init__(self, *, client=None, timeout=DEFAULT_TIMEOUT, **options):
        super().__init__(**options)
        self.client, self.timeout = client, timeout

    def fit(self, X, y, callback=None, progress=None):
        """Builds the network on X (observations x X variables) and y on the cluster.

        ``callback(layer, error)`` after each layer and ``progress(layer,
        stage, done, total)`` while a layer's tasks run, as for
        :func:`morvale.dask.fit`.
        """
        self._check_feature_names(X, reset=True)
        options = {name: value for name, value in self.get_params().items() if name not in _CLUSTER}
        training = options.pop("training")
        self.network_, self.layer_errors_ = _fit(X, y, training, self.client, callback, None, progress, self.timeout,
                                                 options)
        self.n_features_in_ = self.network_.variable_count
        return self

    def predict(self, X):
        """The network's output for each row of X, as a lazy dask array of one chunk per row chunk of X."""
        check_is_fitted(self)
        self._check_feature_names(X, reset=False)
        X = _lazy(X)
        if X.ndim != 2 or X.shape[1] != self.n_features_in_:
            raise ValueError(f"X has {X.shape[-1]} columns, the network {self.n_features_in_} X variables")
        if X.numblocks[1] > 1:
            X = X.rechunk({1: -1})
        return X.map_blocks(_predicted_chunk, self.network_, dtype=np.float64, drop_axis=1)

    def score(self, X, y, sample_weight=None):
        """R² of the predictions of X against y, as scikit-learn's r2_score, summed on the workers."""
        predicted = self.predict(X)
        y = _along(y, predicted)
        if sample_weight is None:
            weights, mean = 1.0, y.mean()
        else:
            weights = _along(sample_weight, predicted)
            mean = (weights * y).sum() / weights.sum()
        residual, total = dask.compute(((y - predicted) ** 2 * weights).sum(), ((y - mean) ** 2 * weights).sum())
        if total == 0:
            return 1.0 if residual == 0 else 0.0
        return float(1 - residual / total)

    def _repr_html_(self):
        # The network alone: its fit's measures and inputs' importance would need the rows at the client.
        return _notebook.network_html(self.network_) if hasattr(self, "network_") else super()._repr_html_()


# scikit-learn reads the parameters from the signature: the build options' and the cluster's, all by keyword.
Regressor.__init__.__signature__ = inspect.Signature([
    inspect.Parameter("self", inspect.Parameter.POSITIONAL_ONLY),
    *(parameter.replace(kind=inspect.Parameter.KEYWORD_ONLY)
      for name, parameter in inspect.signature(_InMemory.__init__).parameters.items() if name != "self"),
    *(inspect.Parameter(name, inspect.Parameter.KEYWORD_ONLY, default=default)
      for name, default in zip(_CLUSTER, (None, DEFAULT_TIMEOUT)))])
Regressor.__doc__ = Regressor.__doc__.replace("{parameters}", parameters_doc({}))
