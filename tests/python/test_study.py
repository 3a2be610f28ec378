"""A network built in Python keeps the names of its data and how its rows
were split, so that the command line runs it on a CSV file by name."""

import json

import numpy as np
import pandas as pd
import pytest

import morvale
from conftest import EXAMPLES

TREES = EXAMPLES / "trees.csv"


@pytest.fixture(scope="module")
def fitted():
    frame = pd.read_csv(TREES)
    return frame, morvale.Regressor(threads=1).fit(frame[["Girth", "Height"]], frame["Volume"])


def test_names_of_a_data_frame_and_a_series_go_into_the_network(fitted):
    _, regressor = fitted
    stored = json.loads(regressor.network_.to_json())
    assert stored["outputName"] == "Volume"
    assert stored["variableNames"] == ["Girth", "Height"]
    assert stored["study"]["split"] == {"method": "first", "training": 20, "checking": 11, "test": 0}
    assert "Girth" in regressor.network_.to_python()


def test_the_command_line_takes_a_csv_by_the_networks_names(fitted, cli, tmp_path):
    frame, regressor = fitted
    regressor.network_.save(tmp_path / "py.json")
    computed = np.array([float(v) for v in cli("predict", tmp_path / "py.json", TREES).split()])
    assert computed.tobytes() == regressor.predict(frame[["Girth", "Height"]]).tobytes()


def test_a_data_frame_is_predicted_by_name(fitted):
    frame, regressor = fitted
    network = regressor.network_
    expected = network.predict(frame[["Girth", "Height"]].to_numpy())
    assert network.predict(frame[["Height", "Volume", "Girth"]]).tobytes() == expected.tobytes()
    with pytest.raises(ValueError, match='X has no column named "Height"'):
        network.predict(frame[["Girth", "Volume"]])


def test_every_below_two_is_refused(fitted):
    frame, _ = fitted
    for every in (0, -3):
        with pytest.raises(ValueError, match="every"):
            morvale.Regressor(every=every).fit(frame[["Girth", "Height"]], frame["Volume"])


def test_overflowing_values_are_named():
    X = np.array([[r * 1e160, (r * r % 7 + 1) * 1e160] for r in range(1, 13)])
    with pytest.raises(ValueError, match="overflows in the sums of a fit"):
        morvale.Regressor().fit(X, np.arange(1.0, 13.0))


def test_summary_of_the_builds_rows_uses_its_sets(fitted):
    frame, _ = fitted
    X, y = frame[["Girth", "Height"]], frame["Volume"]
    regressor = morvale.Regressor(every=3, threads=1).fit(X, y)
    assert regressor.network_.summary(X.to_numpy(), y.to_numpy()) == regressor.fit_summary_
