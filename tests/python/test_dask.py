"""The build on a Dask cluster of separate processes: one network whatever
the number of workers, the command line's, and through a lost worker."""

import os
import pickle
import signal
import subprocess
import sys
import time

import dask
import dask.array as da
import dask.dataframe as dd
import numpy as np
import pandas as pd
import pytest
import sklearn.base
from distributed import Client, LocalCluster

import morvale.dask
from conftest import nodes_and_counts, noisy_data, write_data

ROWS, COLUMNS, BLOCK_ROWS = 700, 10, 64  # 11 blocks, the last of 60 rows
TRAINING = 466  # the default: two thirds


def cluster(workers):
    return LocalCluster(processes=True, n_workers=workers, threads_per_worker=1, dashboard_address=None)


@pytest.fixture(scope="module")
def data():
    return noisy_data(ROWS, COLUMNS, seed=25)


@pytest.fixture(scope="module")
def cli_json(data, cli, tmp_path_factory):
    folder = tmp_path_factory.mktemp("dask")
    path = write_data(folder / "data.dat", *data)
    cli("build", path, "-o", folder / "net.json", "--block-rows", BLOCK_ROWS, "--training", TRAINING)
    return nodes_and_counts((folder / "net.json").read_text())


@pytest.fixture(scope="module")
def two_workers():
    with cluster(2) as local, Client(local) as client:
        yield client


def dask_arrays(X, y):
    # Chunks of another size than the blocks: fit rechunks them.
    return da.from_array(X, chunks=(100, COLUMNS)), da.from_array(y, chunks=100)


@pytest.mark.parametrize("workers", [1, 2, 4])
def test_the_network_of_the_command_line_on_any_number_of_workers(data, cli_json, workers):
    with cluster(workers) as local, Client(local) as client:
        network = morvale.dask.fit(*dask_arrays(*data), block_rows=BLOCK_ROWS, client=client)
    assert nodes_and_counts(network.to_json()) == cli_json


def test_a_dataframe_gives_the_same_network(data, cli_json, two_workers):
    X, y = data
    frame = dd.from_pandas(pd.DataFrame(X, columns=[f"x{i}" for i in range(COLUMNS)]), npartitions=3)
    target = dd.from_pandas(pd.Series(y), npartitions=3)
    network = morvale.dask.fit(frame, target, block_rows=BLOCK_ROWS, client=two_workers)
    assert nodes_and_counts(network.to_json()) == cli_json


def test_a_worker_killed_during_the_fit_is_survived(data, cli_json):
    # The worker process is killed after layer 2; its nanny starts another,
    # and Dask rebuilds the lost blocks from their chunks and carries.
    with cluster(2) as local, Client(local) as client:
        victim = next(iter(client.run(os.getpid).values()))
        killed = []

        def kill_at_layer_2(layer, error):
            if layer == 2:
                os.kill(victim, signal.SIGKILL)
                killed.append(layer)

        network = morvale.dask.fit(*dask_arrays(*data), block_rows=BLOCK_ROWS, client=client,
                                   callback=kill_at_layer_2)
        assert killed and victim not in client.run(os.getpid).values()
    assert nodes_and_counts(network.to_json()) == cli_json


def bad_values(X, y):
    X = X.copy()
    X[300, 4] = np.nan
    return X, y


@pytest.mark.parametrize("change, message", [
    (bad_values, r"X has NaN at row 300, column 4"),
    (lambda X, y: (X[:6], y[:6]), r"has 6 observations; a build needs at least 7"),
    (lambda X, y: (X[:, :1], y), r"at least 2 columns"),
    (lambda X, y: (X, y[:-1]), r"one value per row"),
])
def test_unusable_data_is_refused_clearly(data, two_workers, change, message):
    with pytest.raises(ValueError, match=message):
        morvale.dask.fit(*dask_arrays(*change(*data)), block_rows=BLOCK_ROWS, client=two_workers)


@pytest.mark.parametrize("options, message", [
    ({"block_rows": 0}, "block_rows: 0 is not between 1 and 2147483647"),
    ({"training": 700}, "training: Value must be between 6 and 699!"),
])
def test_options_out_of_bounds_are_refused(data, two_workers, options, message):
    with pytest.raises(ValueError, match=message):
        morvale.dask.fit(*dask_arrays(*data), client=two_workers, **{"block_rows": BLOCK_ROWS, **options})


def test_a_block_of_another_length_than_its_place_is_refused(data):
    X, y = data
    with pytest.raises(ValueError, match=r"block 2 holds 30 rows where the layout has 64"):
        morvale.dask.HeldBlock(X[:30], y[:30], 2, (ROWS, TRAINING, BLOCK_ROWS))


def test_workers_without_the_module_are_named(data, tmp_path):
    with LocalCluster(n_workers=0, processes=True, dashboard_address=None) as local, Client(local) as client:
        environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
        worker = subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_worker", local.scheduler_address,
                                   "--nthreads", "1", "--no-nanny", "--no-dashboard"],
                                  env=environment, cwd=tmp_path, stderr=subprocess.DEVNULL)
        try:
            client.wait_for_workers(1, timeout=60)
            with pytest.raises(RuntimeError, match="cannot import morvale.*install the module on every worker"):
                morvale.dask.fit(*dask_arrays(*data), block_rows=BLOCK_ROWS, client=client)
        finally:
            worker.terminate()
            worker.wait(timeout=30)


def held_blocks(data, count):
    X, y = data
    return [morvale.dask.HeldBlock(X[k * BLOCK_ROWS:(k + 1) * BLOCK_ROWS], y[k * BLOCK_ROWS:(k + 1) * BLOCK_ROWS],
                                   k + 1, (ROWS, TRAINING, BLOCK_ROWS)) for k in range(count)]


def test_sums_folded_in_runs_are_those_folded_from_block_1_and_refuse_another_layer(data):
    training = [block._core.training_sums(COLUMNS, True) for block in held_blocks(data, 5)]
    one_by_one = None
    for sums in training:
        one_by_one = morvale._core._fold_training(one_by_one, [sums], COLUMNS)
    in_runs = morvale._core._fold_training(morvale._core._fold_training(None, training[:2], COLUMNS), training[2:],
                                           COLUMNS)
    assert in_runs[0] == one_by_one[0] == 5
    assert in_runs[1].tobytes() == one_by_one[1].tobytes()
    assert in_runs[1][0] == sum(sums[0] for sums in training)  # the sum of y over the training rows, in order
    with pytest.raises(ValueError):
        morvale._core._fold_checking(None, training, COLUMNS)


def test_a_copy_of_a_block_gives_its_sums_before_and_after_it_carries(data):
    block = held_blocks(data, 1)[0]
    layer = np.array([1, 2, 2, 1, 2, 1, 0.5, 0.25, 0, 0, 0, -np.inf, np.inf, 3, 4, 0, 1, 0, 0, 0, 0, -np.inf, np.inf])
    for carried, inputs, first_layer in [(0, COLUMNS, True), (1, 2, False)]:
        if carried:
            block.catch_up([layer])
        copy = pickle.loads(pickle.dumps(block))
        assert len(copy.carried) == carried
        assert copy._core.training_sums(inputs, first_layer).tobytes() == \
            block._core.training_sums(inputs, first_layer).tobytes()
    assert block.nbytes < BLOCK_ROWS * (COLUMNS + 1) * 8  # X gone once the first layer is carried
    with pytest.raises(ValueError):
        block._core.training_sums(COLUMNS, True)


def unaligned(values):
    """values in a buffer one byte off the alignment of a double, as a pickle's buffers can be."""
    raw = np.frombuffer(b"\0" + values.tobytes(), dtype=np.uint8, offset=1)
    return raw.view(np.float64).reshape(values.shape)


def test_unaligned_chunks_are_taken(data):
    X, y = data
    layout = (ROWS, TRAINING, BLOCK_ROWS)
    rows = slice(0, BLOCK_ROWS)
    assert not unaligned(X[rows]).flags.aligned
    aligned = morvale.dask.HeldBlock(X[rows], y[rows], 1, layout)._core.training_sums(COLUMNS, True)
    shifted = morvale.dask.HeldBlock(unaligned(X[rows]), unaligned(y[rows]), 1, layout)._core
    assert shifted.training_sums(COLUMNS, True).tobytes() == aligned.tobytes()


def moved_block_keys(client):
    """The keys of held blocks any worker has received from another."""
    logs = client.run(lambda dask_worker: [list(entry["keys"]) for entry in dask_worker.transfer_incoming_log])
    return [key for entries in logs.values() for keys in entries for key in keys
            if key.startswith("morvale-hold")]


def test_blocks_stay_on_their_workers_and_report_their_size(data, cli_json):
    X, y = data
    held = morvale.dask.HeldBlock(X[:BLOCK_ROWS], y[:BLOCK_ROWS], 1, (ROWS, TRAINING, BLOCK_ROWS))
    assert dask.sizeof.sizeof(held) >= X[:BLOCK_ROWS].nbytes + y[:BLOCK_ROWS].nbytes
    for run in range(3):
        with cluster(4) as local, Client(local) as client:
            network = morvale.dask.fit(*dask_arrays(*data), block_rows=BLOCK_ROWS, client=client)
            assert moved_block_keys(client) == [], f"run {run}"
        assert network.to_json() == cli_json


def test_blocks_spilled_to_disk_after_every_task_give_the_same_network(data, cli_json):
    # Workers that keep next to nothing in memory: every block is pickled and read back, before and after it carries.
    spill_everything = {"distributed.worker.memory.target": 1e-9, "distributed.worker.memory.spill": False,
                        "distributed.worker.memory.pause": False, "distributed.worker.memory.terminate": False}
    with dask.config.set(spill_everything), \
            LocalCluster(n_workers=2, processes=True, threads_per_worker=1, memory_limit="4GB",
                         dashboard_address=None) as local, Client(local) as client:
        spilled = []

        def count_spilled(layer, error):
            spilled.extend(client.run(lambda dask_worker: len(dask_worker.data.slow)).values())

        network = morvale.dask.fit(*dask_arrays(*data), block_rows=BLOCK_ROWS, client=client, callback=count_spilled)
    assert sum(spilled) > 0
    assert network.to_json() == cli_json


def module_less_worker(scheduler_address, folder):
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    return subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_worker", scheduler_address,
                             "--nthreads", "1", "--no-nanny", "--no-dashboard"],
                            env=environment, cwd=folder, stderr=subprocess.DEVNULL)


def test_a_worker_without_the_module_that_joins_gets_no_block(data, cli_json, tmp_path):
    with cluster(2) as local, Client(local) as client:
        joined = []

        def join_at_layer_1(layer, error):
            if layer == 1:
                joined.append(module_less_worker(local.scheduler_address, tmp_path))
                client.wait_for_workers(3, timeout=60)

        try:
            with pytest.warns(RuntimeWarning, match="cannot import morvale.*gets no block"):
                network = morvale.dask.fit(*dask_arrays(*data), block_rows=BLOCK_ROWS, client=client,
                                           callback=join_at_layer_1)
        finally:
            for worker in joined:
                worker.terminate()
                worker.wait(timeout=30)
    assert network.to_json() == cli_json


def test_a_cluster_without_workers_ends_the_fit_in_a_timeout(data):
    with LocalCluster(n_workers=1, processes=True, threads_per_worker=1, dashboard_address=None) as local, \
            Client(local) as client:
        def lose_every_worker(layer, error):
            if layer == 1:
                local.scale(0)
                for _ in range(600):  # the scheduler sees the worker go
                    if not client.scheduler_info()["workers"]:
                        return
                    time.sleep(0.1)
                raise AssertionError("the worker did not go")

        with pytest.raises(TimeoutError, match=r"no Dask worker that can run the fit for 2 s"):
            morvale.dask.fit(*dask_arrays(*data), block_rows=BLOCK_ROWS, client=client, timeout=2,
                             callback=lose_every_worker)


def test_progress_within_each_layer(data, two_workers):
    seen = []
    morvale.dask.fit(*dask_arrays(*data), block_rows=BLOCK_ROWS, client=two_workers, max_layers=2,
                     progress=lambda *report: seen.append(report))
    blocks, training_blocks = 11, 8
    finished = [report for report in seen if report[2] == report[3]]
    assert finished == [(0, "hold", blocks, blocks),
                        (1, "training-sums", training_blocks, training_blocks),
                        (1, "checking-sums", blocks, blocks),
                        (2, "training-sums", training_blocks, training_blocks),
                        (2, "checking-sums", blocks, blocks)]


def test_a_dataframe_is_read_once(data, cli_json, two_workers, tmp_path):
    X, y = data
    reads = tmp_path / "reads"

    def part(rows):
        with open(reads, "a") as log:
            log.write(f"{rows.start}\n")
        frame = pd.DataFrame(X[rows], columns=[f"x{i}" for i in range(COLUMNS)])
        frame["y"] = y[rows]
        return frame

    meta = pd.DataFrame({**{f"x{i}": [0.0] for i in range(COLUMNS)}, "y": [0.0]}).iloc[:0]
    frame = dd.from_map(part, [slice(start, min(start + 250, ROWS)) for start in range(0, ROWS, 250)], meta=meta)
    network = morvale.dask.fit(frame.drop(columns="y"), frame["y"], block_rows=BLOCK_ROWS, client=two_workers)
    assert network.to_json() == cli_json
    assert sorted(reads.read_text().split()) == ["0", "250", "500"]


# A script run as its own process: the fit interrupted by SIGINT (Ctrl+C) at
# layer 2, then the tasks left on the cluster counted.
INTERRUPTED_FIT = """
import os, signal, sys, time
from distributed import Client, LocalCluster
import dask.array as da, numpy as np
import morvale.dask
random = np.random.default_rng(1)
X = random.uniform(-3, 3, size=(700, 10))
y = X[:, 0] * X[:, 1] + X[:, 2] ** 2 + random.normal(0, 0.1, 700)  # a fit of more than 3 layers
with LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None) as local, \\
        Client(local) as client:
    def interrupt(layer, error):
        if layer == 2:
            os.kill(os.getpid(), signal.SIGINT)
    try:
        morvale.dask.fit(da.from_array(X, chunks=100), da.from_array(y, chunks=100), block_rows=64,
                         client=client, callback=interrupt)
    except KeyboardInterrupt:
        print("interrupted")
    def left():
        return client.run_on_scheduler(lambda dask_scheduler: [k for k in dask_scheduler.tasks
                                                              if str(k).startswith("morvale-")])
    for _ in range(100):  # the scheduler forgets cancelled tasks as it gets to them
        if not left():
            break
        time.sleep(0.1)
    print("tasks left:", len(left()))
"""


def test_an_interrupted_fit_leaves_no_task_and_no_noise(tmp_path):
    done = subprocess.run([sys.executable, "-c", INTERRUPTED_FIT], capture_output=True, text=True, timeout=240,
                          cwd=tmp_path)
    assert done.stdout.split("\n")[:2] == ["interrupted", "tasks left: 0"], done.stderr
    assert "never retrieved" not in done.stderr and "Traceback" not in done.stderr, done.stderr


# The scheduler as a process of its own, killed during the fit.
LOST_SCHEDULER = """
import os, signal, subprocess, sys, time
from distributed import Client
import dask.array as da, numpy as np
import morvale.dask
scheduler = subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_scheduler", "--port", "0",
                              "--no-dashboard", "--scheduler-file", "scheduler.json"], stderr=subprocess.DEVNULL)
for _ in range(600):
    if os.path.exists("scheduler.json"):
        break
    time.sleep(0.1)
worker = subprocess.Popen([sys.executable, "-m", "distributed.cli.dask_worker", "--scheduler-file",
                           "scheduler.json", "--nthreads", "1", "--no-dashboard"], stderr=subprocess.DEVNULL)
client = Client(scheduler_file="scheduler.json", timeout=60)
client.wait_for_workers(1, timeout=60)
random = np.random.default_rng(1)
X = random.uniform(-3, 3, size=(700, 10))
y = X[:, 0] * X[:, 1] + X[:, 2] ** 2 + random.normal(0, 0.1, 700)  # a fit of more than 3 layers
def kill_the_scheduler(layer, error):
    if layer == 2:
        scheduler.kill()
        scheduler.wait()
try:
    morvale.dask.fit(da.from_array(X, chunks=100), da.from_array(y, chunks=100), block_rows=64, client=client,
                     callback=kill_the_scheduler, timeout=10)
except ConnectionError as error:
    print("lost:", error)
finally:  # whatever the fit did, no process of the test outlives it
    worker.kill()
    scheduler.kill()
    os._exit(0)
"""


def test_a_lost_scheduler_is_reported_as_such(tmp_path):
    done = subprocess.run([sys.executable, "-c", LOST_SCHEDULER], capture_output=True, text=True, timeout=240,
                          cwd=tmp_path)
    assert done.stdout.startswith("lost: the Dask scheduler was lost during training-sums of layer 3"), \
        done.stdout + done.stderr


def test_the_estimator_builds_the_in_memory_estimators_network_and_predicts_on_the_workers(data, two_workers):
    X, y = data
    options = {"block_rows": BLOCK_ROWS, "max_layers": 3, "keep": 5}
    in_memory = morvale.Regressor(**options).fit(X, y)
    names = [f"x{i}" for i in range(COLUMNS)]
    frame = dd.from_pandas(pd.DataFrame(X, columns=names), npartitions=3)
    target = dd.from_pandas(pd.Series(y), npartitions=3)
    for X_given, y_given in [dask_arrays(X, y), (frame, target)]:
        model = morvale.dask.Regressor(client=two_workers, **options).fit(X_given, y_given)
        assert nodes_and_counts(model.network_.to_json()) == nodes_and_counts(in_memory.network_.to_json())
        assert model.layer_errors_ == in_memory.layer_errors_
        predicted = model.predict(X_given)
        assert isinstance(predicted, da.Array)
        assert predicted.compute().tobytes() == in_memory.predict(X).tobytes()
        assert model.score(X_given, y_given) == pytest.approx(in_memory.score(X, y), rel=1e-12)
    assert list(model.feature_names_in_) == names
    assert model._repr_html_() == morvale._notebook.network_html(in_memory.network_)
    weights = np.linspace(0.5, 2, ROWS)
    assert model.score(frame, target, sample_weight=dd.from_pandas(pd.Series(weights), npartitions=3)) == \
        pytest.approx(in_memory.score(X, y, sample_weight=weights), rel=1e-12)
    with pytest.raises(ValueError, match="y must come in the 3 partitions of X, not in 1"):
        model.score(frame, y)  # the partitions' lengths unknown until read


def test_the_estimator_takes_every_option_and_refuses_what_the_blocks_cannot_build(data, two_workers):
    parameters = morvale.dask.Regressor().get_params()
    assert sorted(parameters) == sorted([*morvale.Regressor().get_params(), "client", "timeout"])
    assert sklearn.base.clone(morvale.dask.Regressor(keep=4)).get_params()["keep"] == 4  # the current client
    for options, refused in [({"node": "linear"}, "node"), ({"solver": "robust"}, "solver"), ({"clip": 0.1}, "clip"),
                             ({"defaults": "estimator"}, r"\w+")]:
        with pytest.raises(ValueError, match=f"{refused}: the Dask build offers only"):
            morvale.dask.Regressor(client=two_workers, **options).fit(*dask_arrays(*data))
    fitted = morvale.dask.Regressor(block_rows=BLOCK_ROWS, max_layers=1, client=two_workers).fit(*dask_arrays(*data))
    with pytest.raises(ValueError, match=f"X has 3 columns, the network {COLUMNS} X variables"):
        fitted.predict(da.zeros((10, 3)))
