"""Regressor.fit from Python against `morvale build` on the same data:
100,000 observations of 100 X variables, the default options, on every core
or on THREADS threads.

Usage: python3 bench/python/fit_bench.py BUILD_DIR [REPEATS] [THREADS]

Prints the best and the median build time of each over REPEATS runs in turns (3 by default): the
command's own figure (--time, reading the file excluded) and the fit's
(the checks and the copy into the program's tables included), and whether
the two networks are the same file.
"""

import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

ROWS, COLUMNS = 100_000, 100


def data():
    random = np.random.default_rng(100)
    # Thousandths, so that the file's short decimals read back as these very values.
    X = random.integers(-3000, 3001, size=(ROWS, COLUMNS)) / 1000
    y = 1 + X[:, 0] * X[:, 1] + 0.5 * X[:, 2] ** 2 - X[:, 3] + 0.3 * X[:, 4] * X[:, 5] + random.normal(0, 0.5, ROWS)
    return X, y


def write_data(path, X, y):
    with open(path, "w") as file:
        for x_row, y_value in zip(X.tolist(), y.tolist()):
            file.write(repr(y_value) + " " + " ".join(map(repr, x_row)) + "\n")


def command_seconds(binary, data_file, network_file, threads):
    thread_option = ["--threads", str(threads)] if threads else []
    result = subprocess.run([binary, "build", data_file, "-o", network_file, "-q", "--time", *thread_option],
                            check=True, capture_output=True, text=True)
    return float(re.search(r"Build time: ([0-9.]+) s", result.stderr).group(1))


def fit_seconds(morvale, X, y, threads):
    started = time.perf_counter()
    regressor = morvale.Regressor(threads=threads).fit(X, y)
    return time.perf_counter() - started, regressor


def main():
    build = pathlib.Path(sys.argv[1]).resolve()
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    threads = int(sys.argv[3]) if len(sys.argv) > 3 else None
    sys.path.insert(0, str(build / "python"))
    import morvale

    X, y = data()
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        write_data(folder / "large.dat", X, y)
        # Taken in turns, so that a change in the machine's load falls on both.
        commands, fits = [], []
        for _ in range(repeats):
            commands.append(command_seconds(build / "morvale", folder / "large.dat", folder / "command.json", threads))
            fits.append(fit_seconds(morvale, X, y, threads))
        fits[0][1].network_.save(folder / "python.json")
        same = (folder / "python.json").read_bytes() == (folder / "command.json").read_bytes()
    report("morvale build:", commands)
    report("Regressor.fit:", [seconds for seconds, _ in fits], commands)
    print(f"same network file: {'yes' if same else 'NO'}")


def report(name, seconds, against=None):
    figures = {"best": min(seconds), "median": statistics.median(seconds)}
    parts = []
    for kind, value in figures.items():
        text = f"{kind} {value:.3f} s"
        if against:
            reference = min(against) if kind == "best" else statistics.median(against)
            text += f" ({100 * (value / reference - 1):+.1f} %)"
        parts.append(text)
    print(f"{name:18} " + ", ".join(parts))


if __name__ == "__main__":
    main()
