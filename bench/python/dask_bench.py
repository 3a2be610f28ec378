"""morvale.dask.fit on a local cluster of 1, 2 and 4 worker processes (one
thread each): ROWS observations of 50 X variables generated on the workers
from a seed (no row comes from the client), five layers, blocks of 65,536 rows.

Usage: python3 bench/python/dask_bench.py BUILD_DIR [ROWS [RUNS [LIMIT]]]   (2 x 10^6 rows, 3 runs by default)

Prints, for each number of workers, the median over RUNS of each layer's time
and of the bytes the workers sent in it (from their transfer logs: the sums to
the client and anything sent to another worker), beside the bytes the fit
reports; the blocks that moved between workers; the memory each worker holds
once the last layer is built (its resident memory less what it had before the
fit) and its peak resident memory, each against the rows it holds; the
speed-up of layers 2-5 over one worker; and whether every run built the same
network. With LIMIT (a multiple of the rows a worker holds, as 3) the runs
alternate between workers without a memory limit and workers whose
memory_limit is LIMIT times their rows, and both are printed.
"""

import resource
import statistics
import sys
import time

COLUMNS, LAYERS, BLOCK_ROWS, SEED = 50, 5, 65536, 25
WORKER_COUNTS = (1, 2, 4)
BLOCK_KEYS = ("morvale-hold",)


def generated(rows):
    import dask.array as da
    random = da.random.RandomState(SEED)
    X = random.uniform(-3, 3, size=(rows, COLUMNS), chunks=(BLOCK_ROWS, COLUMNS))
    y = 1 + X[:, 0] * X[:, 1] + 0.5 * X[:, 2] ** 2 - X[:, 3] + random.normal(0, 0.5, size=rows, chunks=BLOCK_ROWS)
    return X, y


def peak_memory():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024


def resident_memory():
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1]) * resource.getpagesize()


def transfers(dask_worker):
    """(stop time, bytes) of each transfer the worker sent; the keys of the blocks it received."""
    sent = [(entry["stop"], entry["total"]) for entry in dask_worker.transfer_outgoing_log]
    received = [key for entry in dask_worker.transfer_incoming_log for key in entry["keys"]]
    return sent, [key for key in received if str(key).startswith(BLOCK_KEYS)]


def run(workers, rows, memory_limit=0):
    import morvale.dask
    from distributed import Client, LocalCluster

    with LocalCluster(processes=True, n_workers=workers, threads_per_worker=1, memory_limit=memory_limit,
                      dashboard_address=None) as local, Client(local) as client:
        client.run(lambda: __import__("morvale.dask"))
        before = client.run(resident_memory)
        ends = [time.time()]
        reported, held = [], {}

        def layer_built(layer, error):
            ends.append(time.time())
            if layer == LAYERS:
                held.update(client.run(resident_memory))

        network = morvale.dask.fit(*generated(rows), block_rows=BLOCK_ROWS, max_layers=LAYERS, client=client,
                                   report=reported, callback=layer_built)
        peaks = sorted(client.run(peak_memory).values())
        logs = client.run(transfers).values()
    sent = [transfer for log, _ in logs for transfer in log]
    wire = [sum(size for stop, size in sent if start < stop <= end) for start, end in zip(ends, ends[1:])]
    moved = sum(len(blocks) for _, blocks in logs)
    times = [end - start for start, end in zip(ends, ends[1:])]
    return {"times": times, "wire": wire, "reported": reported, "moved": moved, "peaks": peaks,
            "held": sorted(held[w] - before[w] for w in held), "network": network.to_json()}


def median_of(runs, field):
    return [statistics.median(values) for values in zip(*(r[field] for r in runs))]


def report(label, runs, rows, workers, one_worker):
    times, wire, reported = (median_of(runs, field) for field in ("times", "wire", "reported"))
    later = statistics.median(sum(r["times"][1:]) for r in runs)
    print(f"{workers} worker(s){label}: layers 2-{LAYERS} {later:.2f} s, "
          f"{(one_worker or later) / later:.2f}x the speed of one worker")
    for layer, (seconds, sent, size) in enumerate(zip(times, wire, reported), 1):
        print(f"  layer {layer}: {seconds:7.2f} s, {sent / 1e6:8.2f} MB sent by the workers, "
              f"{size / 1e6:8.2f} MB reported")
    rows_held = rows * (COLUMNS + 1) * 8 / workers
    peaks = sorted(peak for r in runs for peak in r["peaks"])
    held = sorted(size for r in runs for size in r["held"])
    print(f"  blocks moved between workers: {[r['moved'] for r in runs]}")
    print(f"  memory held per worker after the last layer: {held[0] / 2**20:.0f}-{held[-1] / 2**20:.0f} MiB, "
          f"{held[-1] / rows_held:.2f}x its rows ({rows_held / 2**20:.0f} MiB)")
    print(f"  peak memory per worker: {peaks[0] / 2**20:.0f}-{peaks[-1] / 2**20:.0f} MiB, "
          f"{peaks[-1] / rows_held:.2f}x its rows")
    return later


def main():
    sys.path.insert(0, f"{sys.argv[1]}/python")
    rows = int(float(sys.argv[2])) if len(sys.argv) > 2 else 2 * 10**6
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    limit = float(sys.argv[4]) if len(sys.argv) > 4 else None
    print(f"{rows} x {COLUMNS}, blocks of {BLOCK_ROWS} rows, {LAYERS} layers, medians of {count} runs "
          "(layer 1 includes generating the data)")
    networks, one_worker = set(), {}
    for workers in WORKER_COUNTS:
        rows_held = rows * (COLUMNS + 1) * 8 / workers
        limits = {"": 0} if limit is None else {"": 0, f", memory_limit {limit:g}x its rows": int(limit * rows_held)}
        runs = {label: [] for label in limits}
        for _ in range(count):
            for label, memory_limit in limits.items():  # interleaved, so that the machine's load falls on both
                runs[label].append(run(workers, rows, memory_limit))
        for label in limits:
            networks |= {r["network"] for r in runs[label]}
            later = report(label, runs[label], rows, workers, one_worker.get(label))
            one_worker.setdefault(label, later)
    print("same network in every run:", len(networks) == 1)


if __name__ == "__main__":
    main()
