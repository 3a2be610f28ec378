"""What a network tells of itself: the inputs that matter, bounds around its
predictions, and how it shows itself in a notebook."""


import numpy as np
import pytest

import morvale
from conftest import EXAMPLES, example, noisy_data

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def csv_columns(text):
    rows = [line.split(",") for line in text.decode().splitlines()[1:]]
    return np.array(rows, dtype=np.float64).T


def test_interval_is_the_commands(cli, tmp_path):
    X, y = example("stackls.dat")
    cli("build", EXAMPLES / "stackls.dat", "-o", tmp_path / "net.json", "--training", 15)
    _, computed, lower, upper = csv_columns(cli("predict", tmp_path / "net.json", EXAMPLES / "stackls.dat",
                                                "--interval", 0.8, "--calibration", EXAMPLES / "stackls.dat",
                                                "--format", "csv"))
    network = morvale.Network.load(tmp_path / "net.json")
    for outputs in (network.predict(X, interval=0.8, calibration=(X, y)),
                    morvale.Regressor(training=15).fit(X, y).predict(X, interval=0.8)):
        assert [list(a) for a in outputs] == [list(computed), list(lower), list(upper)]
    with pytest.raises(ValueError, match="calibration"):
        network.predict(X, interval=0.8)
    with pytest.raises(ValueError, match="needs at least 9 rows"):
        network.predict(X, interval=0.9, calibration=(X, y))


def test_fresh_rows_are_covered_at_about_the_level():
    # 300 checking rows: the coverage spreads by about 0.017 over draws of them; 0.04 is 2.4 of that.
    X, y = noisy_data(900, 4, seed=11)
    regressor = morvale.Regressor(training=600).fit(X, y)
    X_fresh, y_fresh = noisy_data(20000, 4, seed=12)
    for level in (0.8, 0.9):
        outputs, lower, upper = regressor.predict(X_fresh, interval=level)
        assert np.mean((lower <= y_fresh) & (y_fresh <= upper)) == pytest.approx(level, abs=0.04)


@pytest.mark.parametrize("options", [{"criterion": "press"}, {"criterion": "kfold"}, {"algorithm": "subsets"}])
def test_no_interval_nor_importances_where_the_checking_rows_were_fitted(options):
    X, y = example("stackls.dat")
    regressor = morvale.Regressor(**options).fit(X, y)
    assert not hasattr(regressor, "feature_importances_")
    assert regressor.input_importance_
    with pytest.raises(ValueError, match="fitted on the checking rows"):
        regressor.predict(X, interval=0.9)


def test_a_column_the_output_follows_matters_more_than_noise():
    random = np.random.default_rng(3)
    X = random.uniform(-1, 1, size=(300, 3))
    y = 4 * X[:, 0] + X[:, 1] ** 2 + random.normal(0, 0.05, 300)
    regressor = morvale.Regressor(training=200).fit(X, y)
    importances = regressor.feature_importances_
    assert importances.shape == (3,)
    used = {entry["variable"] - 1: entry["rmse_increase"] for entry in regressor.input_importance_}
    assert [importances[c] for c in sorted(used)] == [used[c] for c in sorted(used)]
    assert all(importances[c] == 0 for c in range(3) if c not in used)
    assert importances[0] > importances[1] > importances[2]
    # The seed is fixed: the same figures every time, others with another seed.
    network = regressor.network_
    assert network.input_importance(X, y, training=200) == regressor.input_importance_
    assert network.input_importance(X, y, training=200, seed=9) != regressor.input_importance_


def test_network_and_regressor_show_themselves_in_a_notebook():
    X, y = example("stackls.dat")
    regressor = morvale.Regressor()
    assert regressor._repr_html_().startswith("<pre>Regressor(")
    assert regressor._repr_png_() is None
    regressor.fit(X, y)
    network = regressor.network_
    assert network._repr_png_() == network.draw(labels="names")
    assert network._repr_png_().startswith(PNG_SIGNATURE)
    assert regressor._repr_png_() == network._repr_png_()
    shown = network._repr_html_()
    first_input = network.nodes[0]["variables"][0]
    assert f"{network.layer_count} layer(s)" in shown and f"<td>X{first_input}</td>" in shown
    fitted = regressor._repr_html_()
    for part in ("<th>RMSE</th>", "<td>training</td>", "<td>checking</td>", "<th>RMSE increase</th>"):
        assert part in fitted
    checking = regressor.fit_summary_["checking"]
    assert f"<td>{checking['rmse']:.7g}</td>" in fitted
    # What a notebook asks for first: the same picture and page, not scikit-learn's own.
    bundle = regressor._repr_mimebundle_()
    assert bundle["text/html"] == fitted and bundle["image/png"] == network._repr_png_()


def test_a_network_too_wide_to_draw_shows_no_picture():
    X, y = noisy_data(200, 60)
    network = morvale.Regressor(max_layers=1).fit(X, y).network_
    assert network._repr_png_() is None
    assert "<table>" in network._repr_html_()
