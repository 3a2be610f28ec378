"""What the tests of the Python module share: the example data, the program
binary (MORVALE_BINARY) to compare with, and a folder for files."""

import os
import pathlib
import subprocess

import numpy as np
import pytest

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def example(name):
    """(X, y) of an example data file: Y in the first column, the X values after it."""
    values = np.loadtxt(EXAMPLES / name, ndmin=2)
    return np.ascontiguousarray(values[:, 1:]), np.ascontiguousarray(values[:, 0])


@pytest.fixture(scope="session")
def cli():
    """Runs the program with arguments; its standard output as bytes."""
    binary = os.environ.get("MORVALE_BINARY")
    if not binary:
        pytest.fail("MORVALE_BINARY names no program to compare with (ctest sets it)")

    def run(*arguments):
        return subprocess.run([binary, *map(str, arguments)], check=True, capture_output=True).stdout

    def refusal(*arguments):
        """The first line of a refused command's standard error."""
        done = subprocess.run([binary, *map(str, arguments)], capture_output=True, text=True)
        assert done.returncode != 0, arguments
        return done.stderr.splitlines()[0]

    run.refusal = refusal
    return run


def write_data(path, X, y):
    """A data file of X and y in the program's format, each value read back as itself."""
    with open(path, "w") as file:
        for x_row, y_value in zip(X, y):
            file.write(" ".join(repr(float(v)) for v in (y_value, *x_row)) + "\n")
    return path


def noisy_data(rows, columns, seed=7):
    """Rows of X with a smooth Y and a little noise, as real data has."""
    random = np.random.default_rng(seed)
    X = random.uniform(-3, 3, size=(rows, columns))
    y = 1 + X[:, 0] * X[:, 1] + 0.5 * X[:, 2] ** 2 - X[:, 3 % columns] + random.normal(0, 0.5, rows)
    return X, y
