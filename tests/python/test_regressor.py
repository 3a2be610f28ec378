"""morvale.Regressor as scikit-learn sees it, and in a notebook: progress,
Ctrl+C and threads."""

import _thread
import pickle
import threading
import time

import numpy as np
import pytest
from sklearn.base import clone
from sklearn.utils.estimator_checks import check_estimator

import morvale
from morvale import _core
from conftest import example, noisy_data

X, y = example("airqual.dat")

def test_scikit_learn_estimator_checks():
    # Every check runs: none is skipped.
    check_estimator(morvale.Regressor())


def test_the_parameters_are_the_cores_options_and_none_takes_its_default():
    options = {option["name"]: option["default"] for option in _core._build_options()}
    assert list(morvale.Regressor().get_params()) == sorted(options)
    # max_layers has a None of its own: no limit.
    assert _core._request(**dict.fromkeys(options)) == {**options, "max_layers": None}
    assert _core._request(**morvale.Regressor().get_params()) == options


def test_the_estimators_set_covers_its_fields_and_a_value_given_wins():
    estimator = _core._request(defaults="estimator")
    covered = {"criterion": "kfold", "solver": "robust", "ridge": pytest.approx(0.01, rel=1e-9), "clip": 0.0,
               "shuffle": True, "blend": "linear", "stop_percent": 1.0}  # the ridge as a 6-byte real
    assert {name: estimator[name] for name in covered} == covered
    assert _core._request(defaults="estimator", stop_percent=0.0)["stop_percent"] == 0.0
    assert _core._request(defaults="estimator", stop_percent=None)["stop_percent"] == 1.0


def test_parameters_and_clone():
    given = {"training": 20, "max_layers": 3, "stop_percent": 1.5, "min_error": 0.001, "keep": 4, "threads": 2,
             "node": "linear", "criterion": "kfold", "folds": 3, "seed": 9, "carry_all": True, "block_rows": 100,
             "shuffle": True, "every": None, "algorithm": "layers", "subset_size": 5, "solver": "robust", "ridge": 0.1,
             "clip": 0.2, "blend": "linear", "defaults": "estimator"}
    regressor = morvale.Regressor(**given)
    parameters = regressor.get_params()
    assert parameters == given
    assert clone(regressor).get_params() == parameters
    assert regressor.set_params(max_layers=5).max_layers == 5


@pytest.mark.parametrize("parameters, message", [
    ({"algorithm": "subsets", "subset_size": 30, "training": 10}, None),
    ({"criterion": "kfold", "folds": 112}, "folds: must be 2 to the number of observations, 111"),
])
def test_modelling_choices_are_checked(parameters, message):
    if message is None:  # more variables asked for than there are: all of them
        assert morvale.Regressor(**parameters).fit(X, y).network_.layer_count >= 1
        return
    with pytest.raises(ValueError, match=message):
        morvale.Regressor(**parameters).fit(X, y)


@pytest.mark.parametrize("split", [{}, {"every": 2}, {"shuffle": True}])
def test_a_table_beyond_the_memory_bound_is_refused_before_any_split(split):
    wide = np.ones((7, 4544))
    with pytest.raises(ValueError, match=r"7 rows of 4544 X variables \(10321696 pairs\) need about 2049 MiB"):
        morvale.Regressor(**split).fit(wide, np.arange(7.0))


def test_pickled_regressor_and_network_predict_the_same():
    regressor = morvale.Regressor().fit(X, y)
    copy = pickle.loads(pickle.dumps(regressor))
    assert copy.predict(X).tobytes() == regressor.predict(X).tobytes()
    assert copy.layer_errors_ == regressor.layer_errors_
    network = pickle.loads(pickle.dumps(regressor.network_))
    assert network.to_json() == regressor.network_.to_json()


def test_validation_rows_check_as_the_rows_after_training():
    split = 20
    by_rows = morvale.Regressor(training=split).fit(X, y)
    by_validation = morvale.Regressor().fit(X[:split], y[:split], validation=(X[split:], y[split:]))
    assert by_validation.network_.to_json() == by_rows.network_.to_json()
    assert by_validation.network_.training_count == split


def test_score_is_r_squared():
    regressor = morvale.Regressor().fit(X, y)
    residual = np.sum((y - regressor.predict(X)) ** 2)
    assert regressor.score(X, y) == pytest.approx(1 - residual / np.sum((y - y.mean()) ** 2))


def test_callback_sees_every_layer_and_can_stop_the_fit():
    seen = []
    regressor = morvale.Regressor(max_layers=4, stop_percent=0).fit(X, y, callback=lambda *a: seen.append(a))
    assert seen == list(enumerate(regressor.layer_errors_, start=1))

    class Stop(Exception):
        pass

    def stop(layer, error):
        raise Stop(layer)

    with pytest.raises(Stop):
        morvale.Regressor().fit(X, y, callback=stop)


def test_ctrl_c_ends_a_fit_with_keyboard_interrupt():
    large_X, large_y = noisy_data(3000, 30)
    layers = []

    def press_ctrl_c(layer, error):
        layers.append(layer)
        _thread.interrupt_main()

    regressor = morvale.Regressor(max_layers=50)
    with pytest.raises(KeyboardInterrupt):
        regressor.fit(large_X, large_y, callback=press_ctrl_c)
    assert layers == [1]
    assert not hasattr(regressor, "network_")


def test_other_threads_run_during_a_fit():
    large_X, large_y = noisy_data(20000, 40)
    worker = threading.Thread(target=lambda: morvale.Regressor(max_layers=8, stop_percent=0).fit(large_X, large_y))
    ticks = 0
    started = time.monotonic()
    worker.start()
    while worker.is_alive():
        time.sleep(0.001)
        ticks += 1
    seconds = time.monotonic() - started
    # Were the GIL held, this thread would run only when the fit looks for Ctrl+C (20 times a second).
    assert ticks > 100 * seconds


def test_fits_in_threads_run_together_and_agree():
    expected = morvale.Regressor(threads=1).fit(X, y).network_.to_json()
    results = [None] * 4

    def fit(i):
        results[i] = morvale.Regressor(threads=2).fit(X, y).network_.to_json()

    workers = [threading.Thread(target=fit, args=(i,)) for i in range(len(results))]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    assert results == [expected] * len(results)
