"""Every subset of the X variables fitted with numpy's least squares: the
best model of each size by its relative squared error on the checking rows.
Usage: subset_reference.py DATA TRAINING LARGEST; prints one line a size:
the variables, then the error, with 17 significant digits."""
import itertools
import sys

import numpy as np

rows = np.array([[float(v) for v in line.split()] for line in open(sys.argv[1]) if line.strip()])
training, largest = int(sys.argv[2]), int(sys.argv[3])
y, x = rows[:, 0], rows[:, 1:]
for size in range(1, min(largest, x.shape[1]) + 1):
    best = None
    for subset in itertools.combinations(range(x.shape[1]), size):
        design = np.column_stack([np.ones(len(y)), x[:, subset]])
        coefficients = np.linalg.lstsq(design[:training], y[:training], rcond=None)[0]
        residual = y[training:] - design[training:] @ coefficients
        error = residual @ residual / (y[training:] @ y[training:])
        if best is None or error < best[1]:
            best = (subset, error)
    print(" ".join(str(v + 1) for v in best[0]), "%.17g" % best[1])
