"""The build on a Dask cluster of separate processes: one network whatever
the number of workers, the command line's, and through a lost worker."""

import os
import signal
import subprocess
import sys
import time

import dask.array as da
import dask.dataframe as dd
import numpy as np
import pandas as pd
import pytest
from distributed import Client, LocalCluster

import morvale.dask
from conftest import noisy_data, write_data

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
    return (folder / "net.json").read_text()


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
    assert network.to_json() == cli_json


def test_a_dataframe_gives_the_same_network(data, cli_json, two_workers):
    X, y = data
    frame = dd.from_pandas(pd.DataFrame(X, columns=[f"x{i}" for i in range(COLUMNS)]), npartitions=3)
    target = dd.from_pandas(pd.Series(y), npartitions=3)
    network = morvale.dask.fit(frame, target, block_rows=BLOCK_ROWS, client=two_workers)
    assert network.to_json() == cli_json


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
    assert network.to_json() == cli_json


def bad_values(X, y):
    X = X.copy()
    X[300, 4] = np.nan
    return X, y


@pytest.mark.parametrize("change, message", [
    (bad_values, r"X has NaN at row 300, column 4"),
    (lambda X, y: (X[:6], y[:6]), r"at least 7 observations"),
    (lambda X, y: (X[:, :1], y), r"at least 2 columns"),
    (lambda X, y: (X, y[:-1]), r"one value per row"),
])
def test_unusable_data_is_refused_clearly(data, two_workers, change, message):
    with pytest.raises(ValueError, match=message):
        morvale.dask.fit(*dask_arrays(*change(*data)), block_rows=BLOCK_ROWS, client=two_workers)


@pytest.mark.parametrize("options, message", [
    ({"block_rows": 0}, "block_rows: 0 is not between 1 and 2147483647"),
    ({"training": 700}, "training: between 6 and 699"),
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


def test_sums_combine_in_block_order_and_refuse_another_layer(data):
    X, y = data
    layout = (ROWS, TRAINING, BLOCK_ROWS)
    first, second = (morvale.dask.HeldBlock(X[k * 64:(k + 1) * 64], y[k * 64:(k + 1) * 64], k + 1, layout)._core
                     for k in range(2))
    training = [block.training_sums(COLUMNS, True) for block in (first, second)]
    combined = morvale._core._combine_training(*training, COLUMNS)
    assert combined[0] == training[0][0] + training[1][0]  # the sum of y over the training rows
    with pytest.raises(ValueError):
        morvale._core._combine_checking(training[0], training[1], COLUMNS)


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
