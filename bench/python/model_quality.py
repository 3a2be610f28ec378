"""Cross-validated R^2 and fit time of morvale.Regressor beside scikit-learn's
models, on the bundled examples, the larger data sets and scikit-learn's
diabetes: the measurement behind the estimator's defaults (doc/python.md).

Usage: python3 bench/python/model_quality.py [DATA_DIR ...] [--only SET,SET] [--candidates NAME,NAME] [--more]

Every model sees the same folds, KFold(5, shuffle=True, random_state=0). A
data file holds Y and then the X values of one observation a line. Prints per
set and model the mean R^2 over the folds, the worst fold's, and the mean fit
time in seconds; then, per candidate, whether it meets the defaults' rule on
every set: mean R^2 at least the better of LinearRegression and RidgeCV less
0.02, no fold below -1, fit time within twice today's defaults'.

--more adds regressions on scikit-learn's other bundled sets, which the
defaults were not chosen on: a check that the choice holds beyond its sets.
"""

import argparse
import pathlib
import time
import warnings

import numpy as np
from sklearn.datasets import load_breast_cancer, load_diabetes, load_iris, load_linnerud, load_wine
from sklearn.ensemble import GradientBoostingRegressor, RandomForestRegressor
from sklearn.linear_model import LinearRegression, RidgeCV
from sklearn.metrics import r2_score
from sklearn.model_selection import KFold
from sklearn.pipeline import make_pipeline
from sklearn.preprocessing import PolynomialFeatures, StandardScaler

import morvale

FOLDS = KFold(5, shuffle=True, random_state=0)
MARGIN, WORST_FOLD, TIME_FACTOR = 0.02, -1.0, 2.0
TODAY = dict(defaults="menus")
RIDGE_ALPHAS = np.logspace(-3, 3, 13)


def regressor(**settings):
    return lambda: morvale.Regressor(**settings)


ESTIMATOR = dict(defaults="estimator")
# The estimator's network without its blend with a ridge model, as the prototypes below were measured on.
NETWORK = dict(ESTIMATOR, blend="none")
SUBSETS = regressor(**ESTIMATOR, algorithm="subsets")
INNER_FOLDS = KFold(5, shuffle=True, random_state=1)


class NetworkAndLinear:
    """The estimator's network beside a linear model of X.

    With choose, the one whose refits predict the rows of an inner 5-fold
    cross-validation better: each is refitted on every inner fold, as a
    network's own k-fold error above its first layer is optimistic. Without,
    the mean of the two.
    """

    def __init__(self, linear, choose):
        self.linear, self.choose = linear, choose

    def fit(self, X, y):
        makers = [regressor(**NETWORK), self.linear]
        if self.choose:
            makers = [makers[int(np.argmin([inner_squared_error(make, X, y) for make in makers]))]]
        self.models = [make().fit(X, y) for make in makers]
        return self

    def predict(self, X):
        return np.mean([model.predict(X) for model in self.models], axis=0)


def inner_squared_error(make, X, y):
    error = 0.0
    for train, test in INNER_FOLDS.split(X):
        error += np.sum((y[test] - make().fit(X[train], y[train]).predict(X[test]))**2)
    return error


def ridge_cv():
    return make_pipeline(StandardScaler(), RidgeCV(alphas=RIDGE_ALPHAS))


# The settings tried as the estimator's defaults; "today" is the estimator as it was.
# "estimator-and-ridgecv" is the prototype of the estimator's blend.
CANDIDATES = {
    "today": regressor(**TODAY),
    "estimator": regressor(**ESTIMATOR),
    "estimator-network": regressor(**NETWORK),
    "estimator+clip0.1": regressor(**ESTIMATOR, clip=0.1),
    "estimator+press": regressor(**ESTIMATOR, criterion="press"),
    "estimator+ridge0.1": regressor(**ESTIMATOR, ridge=0.1),
    "estimator+ridge1": regressor(**ESTIMATOR, ridge=1.0),
    "estimator+bilinear": regressor(**ESTIMATOR, node="bilinear"),
    "estimator+10folds": regressor(**ESTIMATOR, folds=10),
    "estimator-or-subsets": lambda: NetworkAndLinear(SUBSETS, choose=True),
    "estimator-and-subsets": lambda: NetworkAndLinear(SUBSETS, choose=False),
    "estimator-and-ridgecv": lambda: NetworkAndLinear(ridge_cv, choose=False),
}

BASELINES = {
    "LinearRegression": lambda: LinearRegression(),
    "RidgeCV": ridge_cv,
    "Poly2+RidgeCV": lambda: make_pipeline(StandardScaler(), PolynomialFeatures(2), StandardScaler(),
                                           RidgeCV(alphas=RIDGE_ALPHAS)),
    "GradientBoosting": lambda: GradientBoostingRegressor(random_state=0),
    "RandomForest": lambda: RandomForestRegressor(n_estimators=100, random_state=0, n_jobs=4),
}


def data_sets(folders):
    sets = {}
    for folder in folders:
        for path in sorted(pathlib.Path(folder).glob("*.dat")):
            table = np.loadtxt(path, ndmin=2)
            sets.setdefault(path.stem, (table[:, 1:], table[:, 0]))
    X, y = load_diabetes(return_X_y=True)
    sets["sklearn-diabetes"] = (X, y)
    return sets


def column_as_y(table, column):
    return np.delete(table, column, axis=1), table[:, column]


# Tables of measurements with one column as Y and the others as X.
def more_sets():
    linnerud = load_linnerud()
    sets = {f"linnerud-{name.lower()}": (linnerud.data, linnerud.target[:, k])
            for k, name in enumerate(linnerud.target_names)}
    sets["iris-petal-width"] = column_as_y(load_iris().data, 3)
    sets["wine-alcohol"] = column_as_y(load_wine().data, 0)
    sets["cancer-smoothness"] = column_as_y(load_breast_cancer().data[:, :10], 4)  # the means of the cells' measures
    return sets


def cross_validate(make, X, y):
    scores, seconds = [], []
    for train, test in FOLDS.split(X):
        model = make()
        start = time.perf_counter()
        try:
            model.fit(X[train], y[train])
            seconds.append(time.perf_counter() - start)
            scores.append(r2_score(y[test], model.predict(X[test])))
        except (ValueError, RuntimeError):
            seconds.append(time.perf_counter() - start)
            scores.append(float("-inf"))
    return np.mean(scores), np.min(scores), np.mean(seconds)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folders", nargs="*", default=["examples"])
    parser.add_argument("--only", default="")
    parser.add_argument("--candidates", default=",".join(CANDIDATES))
    parser.add_argument("--more", action="store_true")
    arguments = parser.parse_args()
    sets = data_sets(arguments.folders)
    if arguments.more:
        sets.update(more_sets())
    if arguments.only:
        sets = {name: sets[name] for name in arguments.only.split(",")}
    candidates = {name: CANDIDATES[name] for name in arguments.candidates.split(",")}
    warnings.simplefilter("ignore")
    verdicts = {name: [] for name in candidates if name != "today"}
    print(f"{'set':18} {'model':22} {'mean R2':>9} {'worst':>9} {'fit s':>8}")
    for set_name, (X, y) in sets.items():
        results = {}
        for name, make in {**candidates, **BASELINES}.items():
            results[name] = cross_validate(make, X, y)
        for name, (mean, worst, seconds) in results.items():
            print(f"{set_name:18} {name:22} {mean:9.4f} {worst:9.4f} {seconds:8.4f}")
        floor = max(results["LinearRegression"][0], results["RidgeCV"][0]) - MARGIN
        for name in verdicts:
            mean, worst, seconds = results[name]
            faults = []
            if not mean >= floor:
                faults.append(f"R2 {mean:.3f} < {floor:.3f}")
            if not worst >= WORST_FOLD:
                faults.append(f"a fold at {worst:.3f}")
            if "today" in results and seconds > TIME_FACTOR * results["today"][2]:
                faults.append(f"{seconds / results['today'][2]:.1f}x today's time")
            verdicts[name].append((set_name, faults))
        print(flush=True)
    for name, per_set in verdicts.items():
        failed = [f"{set_name}: {', '.join(faults)}" for set_name, faults in per_set if faults]
        print(f"{name}: " + ("meets the rule on every set" if not failed else "; ".join(failed)))


if __name__ == "__main__":
    main()
