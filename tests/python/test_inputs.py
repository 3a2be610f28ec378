"""What the module takes: array-likes of any dtype and order, DataFrames, and
a clear ValueError for anything it cannot fit on."""

import numpy as np
import pandas as pd
import pytest

import morvale
from conftest import example

X, y = example("stackls.dat")


def network_json(X_in, y_in):
    return morvale.Regressor(threads=1).fit(X_in, y_in).network_.to_json()


def test_converted_inputs_build_the_same_network():
    expected = network_json(X, y)
    converted = {
        "Fortran order": (np.asfortranarray(X), y),
        "a strided view": (np.repeat(X, 2, axis=1)[:, ::2], y[::-1].copy()[::-1]),
        "lists": (X.tolist(), y.tolist()),
        "DataFrame": (pd.DataFrame(X, columns=["air", "water", "acid"]), pd.Series(y)),
        "y as a column": (X, y.reshape(-1, 1)),
    }
    for what, (X_in, y_in) in converted.items():
        if what == "y as a column":
            with pytest.warns(Warning, match="column-vector y"):
                assert network_json(X_in, y_in) == expected, what
        else:
            assert network_json(X_in, y_in) == expected, what


def test_integers_and_float32_are_converted():
    integers = np.round(X).astype(np.int32)
    assert network_json(integers, y) == network_json(integers.astype(np.float64), y)
    singles = X.astype(np.float32)
    assert network_json(singles, y) == network_json(singles.astype(np.float64), y)


def test_feature_names_come_from_a_data_frame():
    frame = pd.DataFrame(X, columns=["air", "water", "acid"])
    regressor = morvale.Regressor().fit(frame, y)
    assert list(regressor.feature_names_in_) == ["air", "water", "acid"]
    assert regressor.n_features_in_ == 3
    with pytest.warns(UserWarning, match="X does not have valid feature names"):
        assert regressor.predict(X).tobytes() == regressor.predict(frame).tobytes()


@pytest.mark.parametrize("value, name", [(np.nan, "NaN"), (np.inf, r"an infinity \(inf\)"),
                                         (-np.inf, r"an infinity \(inf\)")])
def test_values_that_are_not_finite_are_named_by_row_and_column(value, name):
    bad = X.copy()
    bad[4, 2] = value
    message = f"X has {name} at row 4, column 2"
    with pytest.raises(ValueError, match=message):
        morvale.Regressor().fit(bad, y)
    network = morvale.Regressor().fit(X, y).network_
    with pytest.raises(ValueError, match=message):
        network.predict(bad)
    bad_y = y.copy()
    bad_y[9] = value
    with pytest.raises(ValueError, match=f"y has {name} at row 9"):
        morvale.Regressor().fit(X, bad_y)


def test_wrong_shapes_are_refused():
    network = morvale.Regressor().fit(X, y).network_
    refusals = [
        (lambda: network.predict(X[:, :2]), "X has 2 columns, the network 3 X variables"),
        (lambda: network.predict(X[0]), r"X must be a 2-D array .* not of shape \(3,\)"),
        (lambda: morvale.Regressor().fit(X, y[:-1]), "inconsistent numbers of samples"),
        (lambda: morvale.Regressor().fit(X[:6], y[:6]), "minimum of 7 is required"),
        (lambda: morvale.Regressor().fit(X[:, :1], y), "minimum of 2 is required"),
        (lambda: morvale.Regressor(training=30).fit(X, y), "training: Value must be between 6 and 20!"),
        (lambda: morvale.Regressor(training=10).fit(X, y, validation=(X, y)), "give one of them"),
        (lambda: network.chart(X, y[:-1]), "y must be a 1-D array of one value per row of X"),
    ]
    for refused, message in refusals:
        with pytest.raises(ValueError, match=message):
            refused()


def test_no_usable_candidate_is_an_error():
    zero_checking = y.copy()
    zero_checking[14:] = 0.0
    with pytest.raises(ValueError, match="no network"):
        morvale.Regressor(training=14).fit(X, zero_checking)
