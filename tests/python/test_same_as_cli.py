"""A network fitted from Python is the one `morvale build` writes, byte for
byte, and every output of it is the command line's."""

import os
import subprocess

import numpy as np
import pytest

import morvale
from conftest import EXAMPLES, example, nodes_and_counts, noisy_data, write_data

# Each case: a data file and the same options as Regressor parameters and as
# command-line options.
CASES = [
    ("trees.dat", {}, []),
    ("stackls.dat", {"training": 15, "max_layers": 3}, ["--training", 15, "--max-layers", 3]),
    ("airqual.dat", {"stop_percent": 2.5, "keep": 2, "threads": 3},
     ["--stop-percent", 2.5, "--keep", 2, "--threads", 3]),
    ("longley.dat", {"min_error": 0.0001, "threads": 1}, ["--min-error", 0.0001, "--threads", 1]),
    # The choices beyond the menus.
    ("longley.dat", {"node": "linear", "criterion": "press", "max_layers": None},
     ["--node", "linear", "--criterion", "press", "--max-layers", "none"]),
    ("swiss.dat", {"node": "bilinear", "criterion": "kfold", "folds": 4, "seed": 3, "shuffle": True, "carry_all": True},
     ["--node", "bilinear", "--criterion", "kfold", "--folds", 4, "--seed", 3, "--shuffle", "--carry-all"]),
    ("mtcars.dat", {"criterion": "symmetric", "every": 3, "block_rows": 7},
     ["--criterion", "symmetric", "--every", 3, "--block-rows", 7]),
    ("swiss.dat", {"algorithm": "subsets", "subset_size": 4}, ["--algorithm", "subsets", "--subset-size", 4]),
    ("mtcars.dat", {"algorithm": "subsets", "criterion": "kfold", "folds": 4, "seed": 5},
     ["--algorithm", "subsets", "--criterion", "kfold", "--folds", 4, "--seed", 5]),
    ("longley.dat", {"algorithm": "subsets", "criterion": "press", "shuffle": True, "seed": 2},
     ["--algorithm", "subsets", "--criterion", "press", "--shuffle", "--seed", 2]),
    ("trees.dat", {"shuffle": True, "seed": 2**64 - 1}, ["--shuffle", "--seed", 2**64 - 1]),
    # The estimator's settings, and options over them.
    ("mtcars.dat", {"defaults": "estimator"}, ["--defaults", "estimator"]),
    ("trees.dat", {"defaults": "estimator", "stop_percent": 0}, ["--defaults", "estimator", "--stop-percent", 0]),
    ("swiss.dat", {"defaults": "estimator", "criterion": "press", "ridge": 0.5},
     ["--criterion", "press", "--ridge", 0.5, "--defaults", "estimator"]),
    ("stackls.dat", {"solver": "robust", "clip": 0.25}, ["--solver", "robust", "--clip", 0.25]),
    # A blend whose linear model is deeper than the network, in a network file too.
    ("swiss.dat", {"blend": "linear", "max_layers": 1}, ["--blend", "linear", "--max-layers", 1]),
]

# Each case: Regressor parameters, the same as command-line options (None where
# the command line has no such value), the error Python raises, and the
# command line's where it is not the same text in its spelling.
REFUSALS = [
    ({"every": 0}, ["--every", 0], ValueError("every: 0 is not between 2 and 2147483647"), None),
    ({"every": -3}, ["--every", -3], ValueError("every: -3 is not between 2 and 2147483647"), None),
    ({"max_layers": 0}, ["--max-layers", 0], ValueError("max_layers: 0 is not between 1 and 32767 (or None)"), None),
    ({"max_layers": 32768}, ["--max-layers", 32768],
     ValueError("max_layers: 32768 is not between 1 and 32767 (or None)"), None),
    ({"max_layers": 2**31}, ["--max-layers", 2**31],
     ValueError("max_layers: 2147483648 is not between 1 and 32767 (or None)"), None),
    ({"seed": -1}, ["--seed", -1], ValueError("seed: -1 is not between 0 and 18446744073709551615"), None),
    ({"seed": 2**70}, ["--seed", 2**70],
     ValueError("seed: 1180591620717411303424 is not between 0 and 18446744073709551615"), None),
    ({"threads": 0}, ["--threads", 0], ValueError("threads: 0 is not between 1 and 1024"), None),
    ({"threads": 1025}, ["--threads", 1025], ValueError("threads: 1025 is not between 1 and 1024"), None),
    ({"keep": 0}, ["--keep", 0], ValueError("keep: 0 is not between 1 and 32767"), None),
    ({"keep": 32768}, ["--keep", 32768], ValueError("keep: 32768 is not between 1 and 32767"), None),
    ({"stop_percent": 50.01}, ["--stop-percent", 50.01], ValueError("stop_percent: 50.01 is not between 0 and 50"),
     None),
    ({"min_error": -0.001}, ["--min-error", -0.001], ValueError("min_error: -0.001 is not between 0 and 0.005"),
     None),
    ({"min_error": float("inf")}, ["--min-error", "1e999"], ValueError("min_error: inf is not between 0 and 0.005"),
     "--min-error: 1e999 is not between 0 and 0.005"),
    ({"criterion": "kfold", "folds": 1}, ["--criterion", "kfold", "--folds", 1],
     ValueError("folds: 1 is not between 2 and 2147483647"), None),
    ({"ridge": 0.1}, ["--ridge", 0.1], ValueError("ridge: needs the robust solver"), None),
    ({"clip": -0.5}, ["--clip", -0.5], ValueError("clip: -0.5 is not between 0 and 1e+06"), None),
    ({"solver": "qr"}, ["--solver", "qr"], ValueError('solver: "qr" is not one of lu, robust'), None),
    ({"defaults": "mine"}, ["--defaults", "mine"], ValueError('defaults: "mine" is not one of menus, estimator'),
     None),
    ({"blend": "mean"}, ["--blend", "mean"], ValueError('blend: "mean" is not one of none, linear'), None),
    ({"block_rows": 0}, ["--block-rows", 0], ValueError("block_rows: 0 is not between 1 and 2147483647"), None),
    ({"subset_size": 0}, ["--subset-size", 0], ValueError("subset_size: 0 is not between 1 and 2147483647"), None),
    ({"node": "cubic"}, ["--node", "cubic"],
     ValueError('node: "cubic" is not one of quadratic, linear, bilinear'), None),
    ({"criterion": "aic"}, ["--criterion", "aic"],
     ValueError('criterion: "aic" is not one of checking, symmetric, press, kfold'), None),
    ({"algorithm": "greedy"}, ["--algorithm", "greedy"],
     ValueError('algorithm: "greedy" is not one of layers, subsets'), None),
    # Of the wrong type: named, never a signature of the binding.
    ({"max_layers": 2.5}, ["--max-layers", 2.5], TypeError("max_layers: 2.5 is not an int"),
     '--max-layers: "2.5" is not a whole number'),
    ({"stop_percent": "1"}, ["--stop-percent", "one"], TypeError("stop_percent: '1' is not a float"),
     '--stop-percent: "one" is not a number'),
    ({"threads": "4"}, None, TypeError("threads: '4' is not an int"), None),
    ({"shuffle": 1}, None, TypeError("shuffle: 1 is not a bool"), None),
    ({"node": 2}, None, TypeError("node: 2 is not a str"), None),
]


def command_line_spelling(text):
    name, reason = text.split(": ", 1)
    return f"--{name.replace('_', '-')}: {reason.replace('(or None)', '(or none)')}"


@pytest.mark.parametrize("parameters, options, error, command_line_error", REFUSALS,
                         ids=[str(case[0]) for case in REFUSALS])
def test_options_are_refused_alike(cli, tmp_path, parameters, options, error, command_line_error):
    X, y = example("trees.dat")
    with pytest.raises(type(error)) as raised:
        morvale.Regressor(**parameters).fit(X, y)
    assert str(raised.value) == str(error)
    if options is not None:
        refusal = cli.refusal("build", EXAMPLES / "trees.dat", "-o", tmp_path / "net.nwk", *options)
        assert refusal == "morvale: " + (command_line_error or command_line_spelling(str(error)))


@pytest.fixture(params=CASES, ids=[f"{case[0]}-{'-'.join(map(str, case[2])) or 'defaults'}" for case in CASES])
def fitted(request, cli, tmp_path):
    """The example fitted both ways: (data file, X, y, Python's regressor, the CLI's files)."""
    name, parameters, options = request.param
    X, y = example(name)
    regressor = morvale.Regressor(**parameters).fit(X, y)
    data = EXAMPLES / name
    # A network file cannot hold a clipped node's bounds.
    suffixes = ("json",) if "bounds" in regressor.network_.to_json() else ("nwk", "json")
    cli_files = {suffix: tmp_path / f"cli.{suffix}" for suffix in suffixes}
    for path in cli_files.values():
        cli("build", data, "-o", path, "-q", *options)
    return data, X, y, regressor, cli_files


def test_saved_files_are_the_commands(fitted, tmp_path):
    _, _, _, regressor, cli_files = fitted
    for suffix, cli_file in cli_files.items():
        ours = tmp_path / f"python.{suffix}"
        regressor.network_.save(ours)
        if suffix == "json":  # the study says where each one's rows came from: arrays or a file
            assert nodes_and_counts(ours.read_bytes()) == nodes_and_counts(cli_file.read_bytes())
        else:
            assert ours.read_bytes() == cli_file.read_bytes(), suffix


def test_predict_is_the_commands_to_the_bit(fitted, cli):
    data, X, _, regressor, cli_files = fitted
    for cli_file in cli_files.values():
        expected = np.array([float(line) for line in cli("predict", cli_file, data).split()])
        assert morvale.Network.load(cli_file).predict(X).tobytes() == expected.tobytes()
    json_outputs = np.array([float(line) for line in cli("predict", cli_files["json"], data).split()])
    assert regressor.predict(X).tobytes() == json_outputs.tobytes()


def test_listing_code_and_pictures_are_the_commands(fitted, cli, tmp_path):
    data, X, y, _, cli_files = fitted
    network_file = next(iter(cli_files.values()))
    network = morvale.Network.load(network_file)
    assert network.transfer_functions().encode() == cli("functions", network_file)
    exports = {"c": network.to_c, "python": network.to_python, "formula": network.to_formula,
               "json": network.to_json}
    for form, export in exports.items():
        assert export().encode() == cli("export", network_file, "--to", form), form
    assert network.chart(X, y) == cli("chart", network_file, data, "-o", "-")
    assert network.chart(X, y, training=10) == cli("chart", network_file, data, "-o", "-", "--training", 10)
    assert network.draw() == cli("draw", network_file, "-o", "-")
    network.draw(tmp_path / "drawing.png")
    assert (tmp_path / "drawing.png").read_bytes() == network.draw()


def test_large_data_set_saved_as_json_as_the_command(cli, tmp_path):
    X, y = noisy_data(400, 30)
    data = write_data(tmp_path / "wide.dat", X, y)
    cli("build", data, "-o", tmp_path / "cli.json", "-q", "--max-layers", 2)
    network = morvale.Regressor(max_layers=2).fit(X, y).network_
    assert nodes_and_counts(network.to_json()) == nodes_and_counts((tmp_path / "cli.json").read_bytes())
    with pytest.raises(ValueError, match="save it as NAME.json"):
        network.save(tmp_path / "wide.nwk")
    assert not (tmp_path / "wide.nwk").exists()


# Each case: the picture's keywords in Python and its options on the command line.
PICTURE_CASES = [
    ({"kind": "scatter"}, ["--kind", "scatter"]),
    ({"kind": "residuals"}, ["--kind", "residuals"]),
    ({"labels": "names"}, ["--labels", "names"]),
    ({"kind": "scatter", "labels": "names"}, ["--kind", "scatter", "--labels", "names"]),
]


@pytest.mark.parametrize("keywords, options", PICTURE_CASES, ids=["-".join(case[1]) for case in PICTURE_CASES])
def test_pictures_of_each_kind_and_labels_are_the_commands(cli, tmp_path, keywords, options):
    data = EXAMPLES / "trees.csv"
    net = tmp_path / "trees.json"
    cli("build", data, "--y", "Volume", "-o", net, "-q")
    network = morvale.Network.load(net)
    values = np.loadtxt(data, delimiter=",", skiprows=1)
    X, y = np.ascontiguousarray(values[:, :2]), np.ascontiguousarray(values[:, 2])
    assert network.chart(X, y, **keywords) == cli("chart", net, data, "-o", "-", *options)
    if "kind" not in keywords:
        assert network.draw(**keywords) == cli("draw", net, "-o", "-", *options)
        assert network.draw(**keywords) != network.draw(), "the names are in the drawing"


def test_a_network_too_wide_to_draw_is_refused_alike(cli, tmp_path):
    X, y = noisy_data(200, 60)
    data = write_data(tmp_path / "wide.dat", X, y)
    net = tmp_path / "wide.json"
    cli("build", data, "-o", net, "-q", "--max-layers", 1)
    command = subprocess.run([os.environ["MORVALE_BINARY"], "draw", str(net), "-o", "-"], capture_output=True,
                             text=True)
    assert command.returncode == 1
    refusal = "cannot be drawn: the labels of its 60 X variables would run into each other in the picture"
    assert command.stderr == f"morvale: {net}: {refusal}\n"
    with pytest.raises(ValueError) as raised:
        morvale.Network.load(net).draw()
    assert str(raised.value) == refusal


def test_picture_choices_are_refused_by_name():
    network = morvale.Regressor(max_layers=1).fit(*example("trees.dat")).network_
    with pytest.raises(ValueError, match='kind: "pie" is not one of series, scatter, residuals'):
        network.chart(*example("trees.dat"), kind="pie")
    with pytest.raises(ValueError, match='labels: "words" is not one of numbers, names'):
        network.draw(labels="words")
