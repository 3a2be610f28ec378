"""A candidate node of columns P and Q scored as the construction's options
ask, with numpy's least squares. Usage:
criteria_reference.py DATA TRAINING P Q FORM CRITERION [FOLD-OF-ROW ...]
prints the score with 17 significant digits."""
import sys

import numpy as np

rows = np.array([[float(v) for v in line.split()] for line in open(sys.argv[1]) if line.strip()])
training, p, q, form, criterion = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6]
folds = np.array([int(f) for f in sys.argv[7:]])
y, u, w = rows[:, 0], rows[:, p], rows[:, q]
columns = {"linear": [np.ones_like(u), u, w], "bilinear": [np.ones_like(u), u, w, u * w],
           "quadratic": [np.ones_like(u), u, w, u * u, w * w, u * w]}[form]
design = np.column_stack(columns)


def fit(take):
    return np.linalg.lstsq(design[take], y[take], rcond=None)[0]


def squared_error(b, take):
    residual = y[take] - design[take] @ b
    return residual @ residual


first = np.arange(len(y)) < training
if criterion == "checking":
    score = squared_error(fit(first), ~first) / (y[~first] @ y[~first])
elif criterion == "symmetric":
    score = (squared_error(fit(first), ~first) + squared_error(fit(~first), first)) / (y @ y)
elif criterion == "press":
    hat = design @ np.linalg.inv(design.T @ design) @ design.T
    residual = (y - hat @ y) / (1 - np.diag(hat))
    score = residual @ residual / (y @ y)
else:
    score = sum(squared_error(fit(folds != f), folds == f) for f in np.unique(folds)) / (y @ y)
print("%.17g" % score)
