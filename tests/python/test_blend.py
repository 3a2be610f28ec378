"""The blend of the network with a ridge model of all X: its linear half is
scikit-learn's RidgeCV of the standardised X on the rows the nodes were
fitted on, and the study records it."""

import json

import numpy as np
import pytest
from sklearn.linear_model import RidgeCV
from sklearn.preprocessing import StandardScaler

import morvale
from conftest import example

# The penalties the core chooses from.
ALPHAS = np.logspace(-3, 3, 13)

# Each case: a data file, the parameters, and the rows the nodes are fitted on.
CASES = [
    ("swiss.dat", {"defaults": "estimator"}, slice(None)),  # k-fold fits every row
    ("mtcars.dat", {"training": 20, "max_layers": 2, "blend": "linear"}, slice(0, 20)),
    ("airqual.dat", {"criterion": "press", "blend": "linear", "max_layers": 1}, slice(None)),
]


@pytest.mark.parametrize("name, parameters, rows", CASES, ids=[case[0] for case in CASES])
def test_the_linear_half_is_ridgecv_of_the_fitted_rows(name, parameters, rows):
    X, y = example(name)
    blended = morvale.Regressor(**parameters).fit(X, y)
    alone = morvale.Regressor(**{**parameters, "blend": "none"}).fit(X, y)
    X_fit, y_fit = X[rows], y[rows]
    # On the rows it was fitted on the blend node's clip, if any, keeps nothing.
    linear_half = 2 * blended.predict(X_fit) - alone.predict(X_fit)

    scaler = StandardScaler().fit(X_fit)
    ridge = RidgeCV(alphas=ALPHAS).fit(scaler.transform(X_fit), y_fit)
    Z = np.column_stack([np.ones(len(y_fit)), scaler.transform(X_fit)])
    coefficients = np.linalg.lstsq(Z, linear_half, rcond=None)[0]
    expected = np.concatenate([[ridge.intercept_], ridge.coef_])
    np.testing.assert_allclose(coefficients, expected, rtol=1e-6, atol=1e-9 * np.abs(expected).max())
    np.testing.assert_allclose(linear_half, ridge.predict(scaler.transform(X_fit)), rtol=1e-9,
                               atol=1e-9 * np.abs(y_fit).max())


def test_the_study_records_the_blend_and_only_then():
    X, y = example("trees.dat")
    studies = {blend: json.loads(morvale.Regressor(blend=blend).fit(X, y).network_.to_json())["study"]
               for blend in ("none", "linear")}
    assert "blend" not in studies["none"]
    assert studies["linear"]["blend"] == "linear"
