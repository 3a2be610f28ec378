"""morvale.dask.fit on a local cluster of 1, 2 and 4 worker processes: ROWS
observations of 50 X variables generated on the workers from a seed (no row
comes from the client), five layers, blocks of 65,536 rows.

Usage: python3 bench/python/dask_bench.py BUILD_DIR [ROWS]   (10^7 by default)

Prints, for each number of workers, the time of each layer, the bytes moved
in each layer (the sums gathered and the solutions and nodes sent) and the
peak resident memory of each worker process, and whether every number of
workers built the same network.
"""

import resource
import sys
import time

COLUMNS, LAYERS, BLOCK_ROWS, SEED = 50, 5, 65536, 25
WORKER_COUNTS = (1, 2, 4)


def generated(rows):
    import dask.array as da
    random = da.random.RandomState(SEED)
    X = random.uniform(-3, 3, size=(rows, COLUMNS), chunks=(BLOCK_ROWS, COLUMNS))
    y = 1 + X[:, 0] * X[:, 1] + 0.5 * X[:, 2] ** 2 - X[:, 3] + random.normal(0, 0.5, size=rows, chunks=BLOCK_ROWS)
    return X, y


def peak_memory():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024


def run(workers, rows):
    import morvale.dask
    from distributed import Client, LocalCluster

    with LocalCluster(processes=True, n_workers=workers, threads_per_worker=1, memory_limit=0,
                      dashboard_address=None) as local, Client(local) as client:
        ends = [time.perf_counter()]
        moved = []
        network = morvale.dask.fit(*generated(rows), block_rows=BLOCK_ROWS, max_layers=LAYERS, client=client,
                                   report=moved,
                                   callback=lambda layer, error: ends.append(time.perf_counter()))
        peaks = sorted(client.run(peak_memory).values())
    times = [b - a for a, b in zip(ends, ends[1:])]
    print(f"{workers} worker(s): {sum(times):.2f} s in all")
    for layer, (seconds, size) in enumerate(zip(times, moved), 1):
        print(f"  layer {layer}: {seconds:7.2f} s, {size / 1e6:8.2f} MB moved")
    print("  peak memory per worker: " + ", ".join(f"{p / 2**20:.0f} MiB" for p in peaks))
    return network.to_json()


def main():
    sys.path.insert(0, f"{sys.argv[1]}/python")
    rows = int(float(sys.argv[2])) if len(sys.argv) > 2 else 10**7
    print(f"{rows} x {COLUMNS}, blocks of {BLOCK_ROWS} rows, {LAYERS} layers "
          f"(layer 1 includes generating the data)")
    networks = {run(workers, rows) for workers in WORKER_COUNTS}
    print("same network on every number of workers:", len(networks) == 1)


if __name__ == "__main__":
    main()
