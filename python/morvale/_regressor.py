"""The scikit-learn estimator around the compiled construction."""

import numpy as np
from sklearn.base import BaseEstimator, RegressorMixin
from sklearn.utils import check_consistent_length, column_or_1d
from sklearn.utils.validation import check_array, check_is_fitted

from html import escape

from . import _core, _notebook
from ._options import DEFAULT_MAX_LAYERS, parameters_doc

# A network needs a training set of at least 6 rows and one row to check it,
# and pairs of X variables to fit.
_LEAST_TRAINING = 6
_LEAST_VARIABLES = 2


def _matrix(X, least_rows):
    # NaN and inf are left to the core, whose message names the row and column.
    return check_array(X, dtype=np.float64, order="C", force_all_finite=False,
                       ensure_min_samples=least_rows, ensure_min_features=_LEAST_VARIABLES)


def _outputs(y, X):
    y = column_or_1d(y, warn=True).astype(np.float64, copy=False)
    check_consistent_length(X, y)
    return np.ascontiguousarray(y)


class Regressor(RegressorMixin, BaseEstimator):
    """A network of two-input quadratic nodes as a scikit-learn regressor.

    Every pair of inputs is fitted by least squares on the training rows and
    scored by its relative squared error on the checking rows; the best nodes
    feed the next layer, and layers are added until the error stops improving.
    The network equals the one ``morvale build`` writes for the same data and
    options.

    Parameters
    ----------
{parameters}

    Attributes
    ----------
    network_ : Network
        The network built.
    layer_errors_ : list of float
        The smallest error of each layer built, first layer first; NaN for a
        layer without a usable candidate.
    fit_summary_ : dict
        RMSE, MAE, R^2 and the relative error on the training and checking
        rows (and the ``test`` rows of ``fit``), as ``morvale summary
        --format json`` gives them: ``{"training": {"rows": ..., "rmse": ...,
        "mae": ..., "r_squared": ..., "relative_error": ...}, ...}``.
    input_importance_ : list of dict
        The inputs the network uses, as ``morvale summary`` lists them: variable
        (from 1), name, nodes and rmse_increase, the checking rows' RMSE with
        that column shuffled among them less their RMSE (5 seeded shuffles).
    feature_importances_ : ndarray of float
        Each column's rmse_increase, 0 for the columns the network does not
        use. Only where the checking rows were kept out of fitting the nodes:
        not with ``criterion`` press or kfold, nor ``algorithm="subsets"``.
    n_features_in_ : int
        Columns of X seen by ``fit``.
    feature_names_in_ : ndarray of str
        Column names of X, when ``fit`` was given a DataFrame with string names.
    """

    def __init__(self, defaults=None, training=None, max_layers=DEFAULT_MAX_LAYERS, stop_percent=None, min_error=None,
                 keep=None, threads=None, node=None, criterion=None, folds=None, seed=None, carry_all=None,
                 block_rows=None, shuffle=None, every=None, algorithm=None, subset_size=None, solver=None, ridge=None,
                 clip=None, blend=None):
        self.defaults = defaults
        self.training = training
        self.max_layers = max_layers
        self.stop_percent = stop_percent
        self.min_error = min_error
        self.keep = keep
        self.threads = threads
        self.node = node
        self.criterion = criterion
        self.folds = folds
        self.seed = seed
        self.carry_all = carry_all
        self.block_rows = block_rows
        self.shuffle = shuffle
        self.every = every
        self.algorithm = algorithm
        self.subset_size = subset_size
        self.solver = solver
        self.ridge = ridge
        self.clip = clip
        self.blend = blend

    def fit(self, X, y, validation=None, test=None, callback=None):
        """Builds the network on X (observations x X variables) and y.

        validation : (X_val, y_val) or None
            Rows to check the candidates on; then all of X trains. Without it
            the split is the ``training`` parameter's.
        test : (X_test, y_test) or None
            Rows kept apart from the build, only measured: ``fit_summary_["test"]``.
        callback : callable or None
            ``callback(layer, error)`` after each layer, with the layer's
            smallest error. An exception it raises ends the fit.

        The GIL is released while the network is built; Ctrl+C ends a long
        fit with KeyboardInterrupt.
        """
        self._check_feature_names(X, reset=True)
        y_name = getattr(y, "name", None)
        training = self.training
        if validation is None:
            X = _matrix(X, _LEAST_TRAINING + 1)
            y = _outputs(y, X)
        else:
            if training is not None:
                raise ValueError("training and validation both give the training set: give one of them")
            X_val, y_val = validation
            X = _matrix(X, _LEAST_TRAINING)
            y = _outputs(y, X)
            X_val = _matrix(X_val, 1)
            y_val = _outputs(y_val, X_val)
            if X_val.shape[1] != X.shape[1]:
                raise ValueError(f"X has {X.shape[1]} columns, the validation X {X_val.shape[1]}")
            training = X.shape[0]
            X = np.concatenate([X, X_val])
            y = np.concatenate([y, y_val])
        self._check_n_features(X, reset=True)
        options = {**self.get_params(), "training": training}
        self.network_, self.layer_errors_, self.fit_summary_, checking = _core._build(X, y, callback=callback,
                                                                                      **options)
        self.input_importance_ = checking["inputs"]
        self._checking_residuals = checking["residuals"]
        self._checking_fitted = checking["fitted"]
        if hasattr(self, "feature_importances_"):
            del self.feature_importances_
        if not self._checking_fitted:
            importances = np.zeros(X.shape[1])
            for entry in self.input_importance_:
                importances[entry["variable"] - 1] = entry["rmse_increase"]
            self.feature_importances_ = importances
        names = getattr(self, "feature_names_in_", None)
        _core._name_network(self.network_, None if y_name is None else str(y_name),
                            [] if names is None else [str(n) for n in names])
        if test is not None:
            X_test, y_test = test
            X_test = self._validate_data(X_test, reset=False, dtype=np.float64, order="C", force_all_finite=False)
            self.fit_summary_["test"] = self.network_.measure(X_test, _outputs(y_test, X_test))
        return self

    def predict(self, X, interval=None):
        """The network's output for each row of X, as ``morvale predict`` computes it.

        interval : float or None
            With a level such as 0.9, returns (outputs, lower, upper): bounds that
            fresh rows fall within at that level, by split conformal prediction
            from the errors on the checking rows of ``fit``. Refused where the
            nodes were fitted on those rows too (press, kfold, subsets).
        """
        check_is_fitted(self)
        X = self._validate_data(X, reset=False, dtype=np.float64, order="C", force_all_finite=False)
        outputs = self.network_.predict(X)
        if interval is None:
            return outputs
        if self._checking_fitted:
            raise ValueError("interval: the nodes were fitted on the checking rows too (criterion press or kfold, "
                             "or algorithm subsets), so their errors would make the interval too narrow")
        half_width = _core._interval_half_width(self._checking_residuals, interval)
        return outputs, outputs - half_width, outputs + half_width

    def _repr_html_(self):
        if not hasattr(self, "network_"):
            return f"<pre>{escape(repr(self))}</pre>"
        return (_notebook.network_html(self.network_) + _notebook.fit_table(self.fit_summary_) +
                _notebook.inputs_table(self.input_importance_))

    def _repr_png_(self):
        return _notebook.network_png(self.network_) if hasattr(self, "network_") else None

    def _repr_mimebundle_(self, include=None, exclude=None):
        # scikit-learn's bundle would stand in for both pictures above in a notebook.
        bundle = {"text/plain": repr(self), "text/html": self._repr_html_()}
        png = self._repr_png_()
        if png is not None:
            bundle["image/png"] = png
        return bundle


_NOTES = {"training": "The first ``training`` rows of X fit, the rest check; not used when ``fit`` is given "
                      "``validation``.",
          "defaults": "Under ``estimator`` a None of the options it covers is the estimator's value (see "
                      "doc/python.md).",
          "clip": "The bounds go into the JSON network; ``predict``, the exports and the command line apply "
                  "them alike."}
# Every parameter left at None takes the core's default, which the table tells.
Regressor.__doc__ = Regressor.__doc__.replace("{parameters}", parameters_doc(_NOTES))
