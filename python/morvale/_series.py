"""A time series as rows of its past values, for Regressor and Network.forecast."""

import numpy as np

from . import _core


def lagged(y, X=None, lags=1, column_lags=None):
    """The rows of a series as observations of its past values, as ``morvale build --lags`` makes them.

    y : array-like of the series' values, oldest first.
    X : array-like or DataFrame of inputs beside y, one row per value, or None.
    lags : int
        Past values y[t-1] ... y[t-lags] of y, and as many of each input.
    column_lags : dict or None
        A column's own number of past values (``--lag``): keys "y", a column
        name of the DataFrame X, or "X1", "X2" ...; values 0 or more.

    Returns (X_lagged, y_lagged): the rows from the deepest lag on. X_lagged
    is a DataFrame with columns named y[t-1] (or after the Series' name) ... name[t-1] ... when X is a
    DataFrame, else an array in that order; y is named after a Series' name.
    """
    values = np.ascontiguousarray(np.asarray(y, dtype=np.float64).ravel())
    names = []
    if X is None:
        inputs = np.empty((values.shape[0], 0))
    else:
        names = [str(c) for c in X.columns] if hasattr(X, "columns") else []
        inputs = np.ascontiguousarray(np.asarray(X, dtype=np.float64))
    own = [(str(column), int(count)) for column, count in (column_lags or {}).items()]
    y_name = getattr(y, "name", None)
    X_lagged, y_lagged, lagged_names = _core._lagged(inputs, values, lags=int(lags), column_lags=own, names=names,
                                                     y_name="" if y_name is None else str(y_name))
    if hasattr(X, "columns"):
        import pandas as pd

        return pd.DataFrame(X_lagged, columns=lagged_names), y_lagged
    return X_lagged, y_lagged
