"""Series as rows of past values, forecasts and the measures of a fit, as the
command line makes them."""

import json

import numpy as np
import pandas as pd
import pytest

import morvale
from conftest import EXAMPLES, example, nodes_and_counts, write_data


def autoregression(count, seed=1):
    """y[t] = 0.6 y[t-1] - 0.3 y[t-2] + noise."""
    noise = np.random.default_rng(seed).normal(size=count)
    y = np.zeros(count)
    for t in range(2, count):
        y[t] = 0.6 * y[t - 1] - 0.3 * y[t - 2] + noise[t]
    return y


def test_lagged_series_builds_and_forecasts_as_the_command(cli, tmp_path):
    series = autoregression(300)
    data = tmp_path / "series.dat"
    data.write_text("".join(f"{v!r}\n" for v in series))
    cli("build", data, "-o", tmp_path / "cli.json", "-q", "--lags", 2, "--node", "linear", "--max-layers", 1)
    X, y = morvale.lagged(series, lags=2)
    assert X.tolist()[0] == [series[1], series[0]] and y[0] == series[2]
    network = morvale.Regressor(node="linear", max_layers=1).fit(X, y).network_
    assert nodes_and_counts(network.to_json()) == nodes_and_counts((tmp_path / "cli.json").read_bytes())
    expected = np.array([float(v) for v in cli("predict", tmp_path / "cli.json", data, "--horizon", 5).split()])
    assert network.forecast(series, 5).tobytes() == expected.tobytes()
    assert network.chart_forecast(series, 20) == cli("chart", tmp_path / "cli.json", data, "--horizon", 20, "-o", "-")
    for horizon in (0, 1_000_001):  # the command line's bounds
        with pytest.raises(ValueError, match="horizon must be 1 to 1000000"):
            network.forecast(series, horizon)


def test_column_lags_name_the_columns_as_the_command(cli, tmp_path):
    frame = pd.read_csv(EXAMPLES / "airqual.csv")
    options = ["--lags", 1, "--lag", "Ozone=2", "--lag", "Wind=0"]
    cli("build", EXAMPLES / "airqual.csv", "--y", "Ozone", "-o", tmp_path / "cli.json", "-q", *options)
    X, y = morvale.lagged(frame["Ozone"], frame.drop(columns="Ozone"), lags=1, column_lags={"y": 2, "Wind": 0})
    stored = json.loads((tmp_path / "cli.json").read_text())
    assert list(X.columns) == stored["variableNames"]
    assert X.columns[:3].tolist() == ["Ozone[t-1]", "Ozone[t-2]", "Solar.R[t-1]"]
    ours = morvale.Regressor().fit(X, y).network_
    assert ours.predict(X).tobytes() == morvale.Network.load(tmp_path / "cli.json").predict(X).tobytes()


@pytest.mark.parametrize("column_lags, message", [
    ({"Weight": 1}, '"Weight" is none of the columns: "y", "X1"'),
    ({"y": -1}, "negative number of past values"),
    ({"y": 0, "X1": 0}, "no past values to use"),
])
def test_lags_that_cannot_be_made_are_refused(column_lags, message):
    with pytest.raises(ValueError, match=message):
        morvale.lagged(np.arange(10.0), np.arange(10.0).reshape(10, 1), lags=1, column_lags=column_lags)


def test_lags_beyond_the_series_or_the_memory_bound_are_refused_up_front():
    with pytest.raises(ValueError, match="the first 10 of the 10 rows give only past values, which leaves 0 rows"):
        morvale.lagged(np.arange(10.0), np.arange(10.0).reshape(10, 1), lags=10)
    with pytest.raises(ValueError, match=r"500 rows of 6000 X variables \(17997000 pairs\) need about 3639 MiB"):
        morvale.lagged(np.arange(1500.0), np.ones((1500, 5)), lags=1000)


def test_fit_summary_is_the_commands(cli, tmp_path):
    X, y = example("stackls.dat")
    test = write_data(tmp_path / "test.dat", X[:5], y[:5])
    printed = cli("build", EXAMPLES / "stackls.dat", "-o", tmp_path / "cli.json", "--test", test).decode()
    regressor = morvale.Regressor().fit(X, y, test=(X[:5], y[:5]))
    summary = json.loads(cli("summary", tmp_path / "cli.json", EXAMPLES / "stackls.dat", "--format", "json"))
    inputs = summary.pop("inputs")
    assert {name: regressor.fit_summary_[name] for name in ("training", "checking")} == summary
    assert regressor.network_.summary(X, y) == summary
    assert regressor.input_importance_ == regressor.network_.input_importance(X, y) == inputs
    # The test rows as the build prints them, to its seven digits.
    test_line = next(line for line in printed.splitlines() if line.startswith("test"))
    measured = regressor.fit_summary_["test"]
    assert [float(v) for v in test_line.split()[1:]] == pytest.approx(
        [measured[k] for k in ("rows", "rmse", "mae", "r_squared", "relative_error")], rel=1e-6)
