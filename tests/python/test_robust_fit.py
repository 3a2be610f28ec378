"""The robust node solver against numpy's least squares, and a clipped
network computing the same bits in Python, the program and its exports."""

import ctypes
import json
import subprocess

import numpy as np
import pytest

import morvale
from conftest import example, write_data


def design(u, v):
    return np.column_stack([np.ones_like(u), u, v, u * u, v * v, u * v])


def least_squares(A, y, scaled):
    """numpy's least-norm solution; scaled, of the columns scaled to unit length, where numpy's
    tolerance relative to the largest singular value would drop well-posed terms of small columns."""
    scale = 1 / np.linalg.norm(A, axis=0) if scaled else np.ones(A.shape[1])
    return np.linalg.lstsq(A * scale, y, rcond=None)[0] * scale


def first_node(X, y, training):
    """The one node of a one-layer network on two X variables, fitted by the robust solver."""
    network = morvale.Regressor(training=training, max_layers=1, solver="robust").fit(X, y).network_
    return np.array(json.loads(network.to_json())["nodes"][0]["coefficients"])


random = np.random.default_rng(7)
u9 = np.repeat([1.0, 2.0], 4).tolist() + [1.0]


def grid_quadratic(scale_u, scale_v):
    u, v = np.meshgrid([0.0, 1, 2, 3], [0.0, 1, 2, 3])
    u, v = u.ravel() * scale_u, v.ravel() * scale_v
    y = 1 + 2 * u / scale_u + 3 * v / scale_v + 4 * (u / scale_u) ** 2 + 5 * (v / scale_v) ** 2 + random.normal(0, 0.1, 16)
    return u, v, y


CASES = {
    # Four distinct points for six coefficients.
    "rank deficient": (np.array([1.0, 1, 2, 2, 3, 3, 4, 4, 1]), np.array([2.0, 2, 5, 5, 1, 1, 3, 3, 2]),
                       np.array([1.0, 1.1, 2, 2.1, 0.5, 0.4, 3, 3.2, 0.9])),
    "collinear": (np.arange(1.0, 10), 2 * np.arange(1.0, 10), random.normal(0, 1, 9)),
    "constant column": (np.arange(1.0, 10), np.full(9, 3.0), random.normal(0, 1, 9)),
    "badly scaled": grid_quadratic(1e6, 1e-3),
}


@pytest.mark.parametrize("name", CASES)
def test_robust_solver_matches_numpy_least_squares(name):
    u, v, y = CASES[name]
    rows = len(y)
    # One more row to check.
    X = np.column_stack([np.append(u, u[0]), np.append(v, v[-1])])
    expected = least_squares(design(u, v), y, scaled=name == "badly scaled")
    got = first_node(X, np.append(y, 1.0), training=rows)
    np.testing.assert_allclose(got, expected, rtol=1e-6, atol=1e-9 * np.abs(expected).max())


def test_the_menus_solver_drops_well_posed_terms_of_small_inputs():
    u, v, y = grid_quadratic(1e-3, 1e-3)
    X = np.column_stack([np.append(u, 0.0), np.append(v, 0.0)])
    expected = least_squares(design(u, v), y, scaled=True)
    lu = morvale.Regressor(training=16, max_layers=1).fit(X, np.append(y, 1.0)).network_
    assert json.loads(lu.to_json())["nodes"][0]["coefficients"][3:5] == [0.0, 0.0]
    np.testing.assert_allclose(first_node(X, np.append(y, 1.0), 16), expected, rtol=1e-6)


def test_robust_solver_refuses_what_it_cannot_take():
    X, y = example("trees.dat")
    for parameters, message in [({"solver": "qr"}, "is not one of lu, robust"),
                                ({"ridge": 0.1}, "ridge: needs the robust solver"),
                                ({"solver": "robust", "ridge": -1}, "ridge: -1 is not between 0 and"),
                                ({"clip": -0.5}, "clip: -0.5 is not between 0 and")]:
        with pytest.raises(ValueError, match=message):
            morvale.Regressor(**parameters).fit(X, y)


# Networks whose outputs are not one polynomial: every node clipped, and the
# estimator's, whose blend of a network and a linear model is.
GUARDED = {"clipped": ("mtcars.dat", {"solver": "robust", "clip": 0.1, "shuffle": True}),
           "blended": ("swiss.dat", {"defaults": "estimator"})}


def guarded(name):
    data, parameters = GUARDED[name]
    X, y = example(data)
    regressor = morvale.Regressor(**parameters).fit(X, y)
    # Rows far outside the data, where an unclipped quadratic network blows up.
    wild = np.vstack([X, X * 3, -X, X * 1e3])
    return regressor, wild


@pytest.fixture(scope="module")
def clipped():
    return guarded("clipped")


def test_clipped_outputs_stay_near_the_training_range(clipped):
    regressor, wild = clipped
    nodes = json.loads(regressor.network_.to_json())["nodes"]
    assert all("bounds" in node for node in nodes)
    low, high = nodes[-1]["bounds"]
    outputs = regressor.predict(wild)
    assert np.all((outputs >= low) & (outputs <= high))


@pytest.mark.parametrize("name", GUARDED)
def test_guarded_network_predicts_alike_everywhere(name, cli, tmp_path):
    regressor, wild = guarded(name)
    network = regressor.network_
    expected = regressor.predict(wild)

    network.save(tmp_path / "net.json")
    data = write_data(tmp_path / "wild.dat", wild, np.zeros(len(wild)))
    from_cli = np.array([float(line) for line in cli("predict", tmp_path / "net.json", data).split()])
    assert from_cli.tobytes() == expected.tobytes()

    scope = {}
    exec(network.to_python(), scope)
    from_python = np.array([scope["morvale_predict"](row) for row in wild.tolist()])
    assert from_python.tobytes() == expected.tobytes()

    (tmp_path / "net.c").write_text(network.to_c())
    subprocess.run(["cc", "-O2", "-ffp-contract=off", "-shared", "-fPIC", "-o", tmp_path / "net.so",
                    tmp_path / "net.c"], check=True)
    predict = ctypes.CDLL(str(tmp_path / "net.so")).morvale_predict
    predict.restype = ctypes.c_double
    predict.argtypes = [ctypes.POINTER(ctypes.c_double)]
    rows = [np.ascontiguousarray(row) for row in wild]
    from_c = np.array([predict(row.ctypes.data_as(ctypes.POINTER(ctypes.c_double))) for row in rows])
    assert from_c.tobytes() == expected.tobytes()


def test_a_clipped_network_is_refused_where_its_bounds_would_be_lost(clipped, cli, tmp_path):
    network = clipped[0].network_
    with pytest.raises(ValueError, match="clipped"):
        network.save(tmp_path / "net.nwk")
    network.save(tmp_path / "net.json")
    with pytest.raises(subprocess.CalledProcessError):
        cli("export", tmp_path / "net.json", "--expand", "--to", "c", "-o", tmp_path / "out.c")


def test_a_layer_without_a_usable_candidate_has_no_error():
    # Two X variables make one node, which alone cannot feed a second layer.
    X, y = example("trees.dat")
    errors = morvale.Regressor(max_layers=2).fit(X[:, :2], y).layer_errors_
    assert len(errors) == 2 and 0 < errors[0] < 1 and np.isnan(errors[1])
