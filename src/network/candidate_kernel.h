// The candidate arithmetic on a few pairs at once, written once for any lane
// type V. Each lane does one pair's sums in its own row order with the
// products grouped as in the scalar code, so every lane's result is bit for
// bit the scalar one. Included only by the kernel sources, inside an unnamed
// namespace: each instruction set gets its own private copy.

// V offers: V::zero(), V::broadcast(x), V::load(pointer) of four lanes,
// V::load(pointer, lanes) of fewer (the others read as 0), store(pointer) of
// all lanes, + - * /, magnitude(x), larger(x, y) (either, for NaN),
// lanesBelow(x, limit) (a bit per lane where x < limit), and
// zeroWhereSmall(value, pivot), which gives 0 in the lanes where |pivot| is
// below the pivot tolerance and value elsewhere.

constexpr int laneCount = 4;
constexpr int rowBlock = 256;       // rows whose column values stay in cache for all batches
constexpr int batchesAtOnce = 32;   // batches of one p sharing one pass over the rows

template <class V>
void computeColumnSums(const LayerColumns& layer, ColumnSums* sums) {
    for (int c0 = 1; c0 <= layer.inputCount; c0 += laneCount) {
        const int lanes = layer.inputCount - c0 + 1 < laneCount ? layer.inputCount - c0 + 1 : laneCount;
        V su = V::zero(), suu = V::zero(), suuu = V::zero(), suuuu = V::zero(), syu = V::zero(), syuu = V::zero();
        const double* cell = layer.fitTable + layer.stride + static_cast<std::size_t>(c0);
        for (int r = 1; r <= layer.trainingCount; ++r, cell += layer.stride) {
            const V u = lanes == laneCount ? V::load(cell) : V::load(cell, lanes);
            const V y = V::broadcast(layer.y[r]);
            const V uu = u * u;
            const V uuu = uu * u;
            const V yu = y * u;
            su = su + u;
            suu = suu + uu;
            suuu = suuu + uuu;
            suuuu = suuuu + uuu * u;
            syu = syu + yu;
            syuu = syuu + yu * u;
        }
        double out[6][laneCount];
        su.store(out[0]), suu.store(out[1]), suuu.store(out[2]), suuuu.store(out[3]), syu.store(out[4]),
            syuu.store(out[5]);
        V largest = V::zero(), nonFinite = V::zero();
        cell = layer.outputTable + layer.stride + static_cast<std::size_t>(c0);
        for (int r = 1; r <= layer.trainingCount; ++r, cell += layer.stride) {
            const V u = lanes == laneCount ? V::load(cell) : V::load(cell, lanes);
            largest = larger(largest, magnitude(u));
            nonFinite = nonFinite + (u - u);
        }
        double magnitudes[laneCount], checks[laneCount];
        largest.store(magnitudes), nonFinite.store(checks);
        for (int l = 0; l < lanes; ++l) {
            sums[c0 + l] = {out[0][l], out[1][l], out[2][l], out[3][l], out[4][l], out[5][l],
                            checks[l] == 0.0 ? magnitudes[l] : __builtin_inf()};
        }
    }
}

// The sums of one batch that need both columns: u·v, u·v·v, u·u·v,
// u·u·v·v, u·u·u·v, u·v·v·v and y·u·v.
template <class V>
struct PairSums {
    V uv, uvv, uuv, uuvv, uuuv, uvvv, yuv;
};

// Pairs (p, q0), (p, q0 + 1) ... in its lanes. Left uninitialised until
// startBatch: most of a fixed array of them is never used.
template <class V>
struct Batch {
    int q0;
    int lanes;
    PairSums<V> sums;
    V a, b, c, d, e, f;  // coefficients once solved
    V squaredError;
    V nonFinite;  // 0 while every training output is finite
    bool trainingChecked;  // finite without computing the training outputs
};

template <class V>
void startBatch(Batch<V>& batch, int q0, int lanes) {
    batch.q0 = q0;
    batch.lanes = lanes;
    const V zero = V::zero();
    batch.sums = {zero, zero, zero, zero, zero, zero, zero};
    batch.squaredError = zero;
    batch.nonFinite = zero;
}

// The column values of a batch's lanes in one row.
template <class V, bool full>
V loadLanes(const double* from, int lanes) {
    if constexpr (full) {
        return V::load(from);
    } else {
        return V::load(from, lanes);
    }
}

// Runs body<full>() with full telling whether the batch has all its lanes, so
// that the loops of full batches test nothing per row.
template <class Body>
void forLaneCount(int lanes, Body&& body) {
    if (lanes == laneCount) {
        body.template operator()<true>();
    } else {
        body.template operator()<false>();
    }
}

// Doolittle LU without pivoting, then both substitutions, lane by lane in the
// scalar order; column 7 holds the right-hand side and then the solution.
template <class V>
void solve(V (&m)[7][8]) {
    for (int i = 2; i <= 6; ++i) {
        for (int j = 1; j < i; ++j) {
            V sum = m[i][j];
            for (int k = 1; k < j; ++k) sum = sum - m[i][k] * m[k][j];
            m[i][j] = zeroWhereSmall(sum / m[j][j], m[j][j]);
        }
        for (int j = i; j <= 6; ++j) {
            V sum = m[i][j];
            for (int k = 1; k < i; ++k) sum = sum - m[i][k] * m[k][j];
            m[i][j] = sum;
        }
    }
    for (int i = 1; i <= 6; ++i) {
        V sum = m[i][7];
        for (int k = 1; k < i; ++k) sum = sum - m[i][k] * m[k][7];
        m[i][7] = sum;
    }
    for (int i = 6; i >= 1; --i) {
        V sum = m[i][7];
        for (int k = 6; k > i; --k) sum = sum - m[i][k] * m[k][7];
        m[i][7] = zeroWhereSmall(sum / m[i][i], m[i][i]);
    }
}

template <class V>
V columnLanes(const ColumnSums* sums, int c0, int lanes, double ColumnSums::*field) {
    double values[laneCount] = {0, 0, 0, 0};
    for (int l = 0; l < lanes; ++l) values[l] = sums[c0 + l].*field;
    return V::load(values);
}

// The normal matrix of the scalar code, its one-column sums taken from the
// column totals and its duplicate entries from their twins.
template <class V>
void solveBatch(const LayerColumns& layer, int p, Batch<V>& batch) {
    const ColumnSums& left = layer.columnSums[p];
    auto right = [&](double ColumnSums::*field) {
        return columnLanes<V>(layer.columnSums, batch.q0, batch.lanes, field);
    };
    const PairSums<V>& s = batch.sums;
    const V v = right(&ColumnSums::u), vv = right(&ColumnSums::uu), vvv = right(&ColumnSums::uuu),
            vvvv = right(&ColumnSums::uuuu), yv = right(&ColumnSums::yu), yvv = right(&ColumnSums::yuu);
    const V u = V::broadcast(left.u), uu = V::broadcast(left.uu);
    const V upper[7][7] = {
        {},
        {V::zero(), V::broadcast(layer.trainingCount), u, v, uu, vv, s.uv},
        {V::zero(), V::zero(), uu, s.uv, V::broadcast(left.uuu), s.uvv, s.uuv},
        {V::zero(), V::zero(), V::zero(), vv, s.uuv, vvv, s.uvv},
        {V::zero(), V::zero(), V::zero(), V::zero(), V::broadcast(left.uuuu), s.uuvv, s.uuuv},
        {V::zero(), V::zero(), V::zero(), V::zero(), V::zero(), vvvv, s.uvvv},
        {V::zero(), V::zero(), V::zero(), V::zero(), V::zero(), V::zero(), s.uuvv},
    };
    const V rightHandSide[7] = {V::zero(),         V::broadcast(layer.sumY), V::broadcast(left.yu), yv,
                                V::broadcast(left.yuu), yvv,                   s.yuv};
    V m[7][8];
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) m[i][j] = j >= i ? upper[i][j] : upper[j][i];
        m[i][7] = rightHandSide[i];
    }
    solve(m);
    batch.a = m[1][7], batch.b = m[2][7], batch.c = m[3][7], batch.d = m[4][7], batch.e = m[5][7],
    batch.f = m[6][7];
}

template <class V>
void accumulatePairSums(const LayerColumns& layer, int p, Batch<V>* batches, int batchCount) {
    double u[rowBlock], uu[rowBlock], uuu[rowBlock], yu[rowBlock];
    for (int r0 = 1; r0 <= layer.trainingCount; r0 += rowBlock) {
        const int rows = layer.trainingCount - r0 + 1 < rowBlock ? layer.trainingCount - r0 + 1 : rowBlock;
        const double* rowStart = layer.fitTable + static_cast<std::size_t>(r0) * layer.stride;
        for (int i = 0; i < rows; ++i) {
            u[i] = rowStart[static_cast<std::size_t>(i) * layer.stride + static_cast<std::size_t>(p)];
            uu[i] = u[i] * u[i];
            uuu[i] = uu[i] * u[i];
            yu[i] = layer.y[r0 + i] * u[i];
        }
        for (int k = 0; k < batchCount; ++k) {
            Batch<V>& batch = batches[k];
            forLaneCount(batch.lanes, [&]<bool full>() {
                PairSums<V> s = batch.sums;
                const double* cell = rowStart + static_cast<std::size_t>(batch.q0);
                for (int i = 0; i < rows; ++i, cell += layer.stride) {
                    const V v = loadLanes<V, full>(cell, batch.lanes);
                    const V uv = V::broadcast(u[i]) * v;
                    const V uvv = uv * v;
                    const V uuv = V::broadcast(uu[i]) * v;
                    s.uv = s.uv + uv;
                    s.uvv = s.uvv + uvv;
                    s.uuv = s.uuv + uuv;
                    s.uuvv = s.uuvv + uuv * v;
                    s.uuuv = s.uuuv + V::broadcast(uuu[i]) * v;
                    s.uvvv = s.uvvv + uvv * v;
                    s.yuv = s.yuv + V::broadcast(yu[i]) * v;
                }
                batch.sums = s;
            });
        }
    }
}

// Whether the coefficients alone show that every lane's outputs on the
// training rows are finite: |A| + |B| U + |C| V + |D| U U + |E| V V + |F| U V,
// with U and V the columns' largest magnitudes there, stays far below the
// largest double, so no step of the polynomial can overflow. The training
// outputs then need not be computed; when it cannot be shown they are.
template <class V>
bool trainingOutputsSurelyFinite(const LayerColumns& layer, int p, const Batch<V>& batch) {
    const V u = V::broadcast(layer.columnSums[p].trainingMagnitude);
    const V v = columnLanes<V>(layer.columnSums, batch.q0, batch.lanes, &ColumnSums::trainingMagnitude);
    const V bound = magnitude(batch.a) + magnitude(batch.b) * u + magnitude(batch.c) * v +
                    magnitude(batch.d) * u * u + magnitude(batch.e) * v * v + magnitude(batch.f) * u * v;
    const int used = (1 << batch.lanes) - 1;
    return (lanesBelow(bound, 1e300) & used) == used;
}

template <class V>
V nodeOutput(const Batch<V>& batch, const V n2, const V n3) {
    V output = batch.b * n2 + batch.a;
    output = output + batch.c * n3;
    output = output + (batch.d * n2) * n2;
    output = output + (batch.e * n3) * n3;
    output = output + (batch.f * n2) * n3;
    return output;
}

// The node polynomial in the evaluator's order on every observation: the
// training rows only need to be finite, the checking rows give the error.
template <class V>
void accumulateOutputs(const LayerColumns& layer, int p, Batch<V>* batches, int batchCount) {
    for (int r0 = 1; r0 <= layer.observationCount; r0 += rowBlock) {
        const int r1 = layer.observationCount - r0 + 1 < rowBlock ? layer.observationCount : r0 + rowBlock - 1;
        const int lastTraining = layer.trainingCount < r1 ? layer.trainingCount : r1;
        const double* rowStart = layer.outputTable + static_cast<std::size_t>(r0) * layer.stride;
        for (int k = 0; k < batchCount; ++k) {
            Batch<V>& batch = batches[k];
            forLaneCount(batch.lanes, [&]<bool full>() {
                const Batch<V> node = batch;
                V squaredError = batch.squaredError, nonFinite = batch.nonFinite;
                const double* row = rowStart;
                int r = r0;
                if (batch.trainingChecked && lastTraining >= r0) {
                    r = lastTraining + 1;
                    row += static_cast<std::size_t>(r - r0) * layer.stride;
                }
                for (; r <= lastTraining; ++r, row += layer.stride) {
                    const V output =
                        nodeOutput(node, V::broadcast(row[p]), loadLanes<V, full>(row + batch.q0, batch.lanes));
                    nonFinite = nonFinite + (output - output);  // NaN from any infinity or NaN
                }
                for (; r <= r1; ++r, row += layer.stride) {
                    const V output =
                        nodeOutput(node, V::broadcast(row[p]), loadLanes<V, full>(row + batch.q0, batch.lanes));
                    const V difference = V::broadcast(layer.y[r]) - output;
                    squaredError = squaredError + difference * difference;
                }
                batch.squaredError = squaredError;
                batch.nonFinite = nonFinite;
            });
        }
    }
}

// Every pair (p, q), q = p+1..inputCount; the fit of pair (p, q) goes to
// fits[pairNumber(inputCount, p, q)].
template <class V>
void fitPairsWith(const LayerColumns& layer, int p, CandidateFit* fits) {
    const int n = layer.inputCount;
    for (int first = p + 1; first <= n; first += laneCount * batchesAtOnce) {
        Batch<V> batches[batchesAtOnce];
        int batchCount = 0;
        for (int q0 = first; q0 <= n && batchCount < batchesAtOnce; q0 += laneCount) {
            startBatch(batches[batchCount], q0, n - q0 + 1 < laneCount ? n - q0 + 1 : laneCount);
            ++batchCount;
        }
        accumulatePairSums(layer, p, batches, batchCount);
        for (int k = 0; k < batchCount; ++k) {
            solveBatch(layer, p, batches[k]);
            batches[k].trainingChecked = trainingOutputsSurelyFinite(layer, p, batches[k]);
        }
        accumulateOutputs(layer, p, batches, batchCount);
        for (int k = 0; k < batchCount; ++k) {
            const Batch<V>& batch = batches[k];
            double out[8][laneCount];
            batch.a.store(out[0]), batch.b.store(out[1]), batch.c.store(out[2]), batch.d.store(out[3]),
                batch.e.store(out[4]), batch.f.store(out[5]), batch.squaredError.store(out[6]),
                batch.nonFinite.store(out[7]);
            for (int l = 0; l < batch.lanes; ++l) {
                fits[pairNumber(n, p, batch.q0 + l)] = {out[0][l], out[1][l], out[2][l], out[3][l],
                                                        out[4][l], out[5][l], out[6][l], out[7][l] == 0.0};
            }
        }
    }
}
