"""Every subset of the X variables fitted with numpy's least squares and
scored by a selection criterion: the best model of each size.
Usage: subset_reference.py DATA TRAINING LARGEST CRITERION [FOLD-OF-ROW ...]
prints one line a size: the variables | the error | the intercept and
coefficients of the model (fitted on the training rows for checking and
symmetric, on all rows for press and kfold), with 17 significant digits.
A subset whose design is rank-deficient on the rows of any fit is skipped."""
import itertools
import sys

import numpy as np

rows = np.array([[float(v) for v in line.split()] for line in open(sys.argv[1]) if line.strip()])
training, largest, criterion = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
folds = np.array([int(f) for f in sys.argv[5:]])
y, x = rows[:, 0], rows[:, 1:]
first = np.arange(len(y)) < training
every = np.ones(len(y), dtype=bool)

# (fit rows, scored rows) of each fit the criterion makes; press is apart.
splits = {"checking": [(first, ~first)], "symmetric": [(first, ~first), (~first, first)],
          "press": [], "kfold": [(folds != f, folds == f) for f in np.unique(folds)]}[criterion]
model_rows = first if criterion in ("checking", "symmetric") else every


def fit(design, take):
    if np.linalg.matrix_rank(design[take]) < design.shape[1]:
        return None
    return np.linalg.lstsq(design[take], y[take], rcond=None)[0]


def error(design):
    if criterion == "press":
        if fit(design, every) is None:
            return None
        # The hat matrix from a QR factorization: longley's design is too
        # ill-conditioned to invert its normal matrix.
        q = np.linalg.qr(design)[0]
        residual = (y - q @ (q.T @ y)) / (1 - np.sum(q * q, axis=1))
        return residual @ residual / (y @ y)
    squared, scored = 0.0, 0.0
    for fitted, score in splits:
        b = fit(design, fitted)
        if b is None:
            return None
        residual = y[score] - design[score] @ b
        squared += residual @ residual
        scored += y[score] @ y[score]
    return squared / scored


for size in range(1, min(largest, x.shape[1]) + 1):
    best = None
    for subset in itertools.combinations(range(x.shape[1]), size):
        design = np.column_stack([np.ones(len(y)), x[:, subset]])
        e = error(design)
        if e is not None and np.isfinite(e) and (best is None or e < best[1]):
            best = (subset, e, fit(design, model_rows))
    if best is None:
        break
    print(" ".join(str(v + 1) for v in best[0]), "|", "%.17g" % best[1], "|",
          " ".join("%.17g" % c for c in best[2]))
