// The candidate arithmetic on a few pairs at once, written once for any lane
// type V. Each lane does one pair's sums in its own row order with the
// products grouped as in the scalar code, so every lane's result is bit for
// bit the scalar one. Included only by the kernel sources, inside an unnamed
// namespace: each instruction set gets its own private copy.

// V offers: V::zero(), V::broadcast(x), V::load(pointer) of four lanes,
// V::load(pointer, lanes) of fewer (the others read as 0), V::gather(base,
// index) of base[index[0..3]], store(pointer) of
// all lanes, + - * /, magnitude(x), larger(x, y) (either, for NaN),
// lanesBelow(x, limit) (a bit per lane where x < limit), and
// zeroWhereSmall(value, pivot), which gives 0 in the lanes where |pivot| is
// below the pivot tolerance and value elsewhere.

constexpr int laneCount = PairBatch::lanesAtMost;
constexpr int rowBlock = 256;     // rows whose column values stay in cache for all batches of a call
constexpr int solvedAtOnce = 4;   // batches whose solves are interleaved, as their steps wait on each other

template <class V>
void accumulateColumnSums(const LayerColumns& layer, double* sums, int firstColumn, int lastColumn, int first,
                          int last) {
    auto sum = [&](ColumnSum kind, int c0) {
        return sums + static_cast<std::size_t>(kind) * layer.columnSumsWidth + static_cast<std::size_t>(c0);
    };
    auto firstCell = [&](const double* table, int c0) {
        return table + static_cast<std::size_t>(first) * layer.stride + static_cast<std::size_t>(c0);
    };
    for (int c0 = firstColumn; c0 <= lastColumn; c0 += laneCount) {
        const int lanes = lastColumn - c0 + 1 < laneCount ? lastColumn - c0 + 1 : laneCount;
        V su = V::load(sum(ColumnSum::u, c0)), suu = V::load(sum(ColumnSum::uu, c0)),
          suuu = V::load(sum(ColumnSum::uuu, c0)), suuuu = V::load(sum(ColumnSum::uuuu, c0)),
          syu = V::load(sum(ColumnSum::yu, c0)), syuu = V::load(sum(ColumnSum::yuu, c0));
        const double* cell = firstCell(layer.fitTable, c0);
        for (int r = first; r <= last; ++r, cell += layer.stride) {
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
        su.store(sum(ColumnSum::u, c0)), suu.store(sum(ColumnSum::uu, c0)), suuu.store(sum(ColumnSum::uuu, c0));
        suuuu.store(sum(ColumnSum::uuuu, c0)), syu.store(sum(ColumnSum::yu, c0)), syuu.store(sum(ColumnSum::yuu, c0));
        V largest = V::load(sum(ColumnSum::trainingMagnitude, c0)), nonFinite = V::load(sum(ColumnSum::nonFinite, c0));
        cell = firstCell(layer.outputTable, c0);
        for (int r = first; r <= last; ++r, cell += layer.stride) {
            const V u = lanes == laneCount ? V::load(cell) : V::load(cell, lanes);
            largest = larger(largest, magnitude(u));
            nonFinite = nonFinite + (u - u);
        }
        largest.store(sum(ColumnSum::trainingMagnitude, c0)), nonFinite.store(sum(ColumnSum::nonFinite, c0));
    }
}

// The sums of one batch that need both columns: u·v, u·v·v, u·u·v,
// u·u·v·v, u·u·u·v, u·v·v·v and y·u·v.
template <class V>
struct PairSums {
    V uv, uvv, uuv, uuvv, uuuv, uvvv, yuv;

    static PairSums of(const PairBatch& batch) {
        const auto& s = batch.sums;
        return {V::load(s[0]), V::load(s[1]), V::load(s[2]), V::load(s[3]),
                V::load(s[4]), V::load(s[5]), V::load(s[6])};
    }
    void storeInto(PairBatch& batch) const {
        auto& s = batch.sums;
        uv.store(s[0]), uvv.store(s[1]), uuv.store(s[2]), uuvv.store(s[3]), uuuv.store(s[4]), uvvv.store(s[5]),
            yuv.store(s[6]);
    }
};

// A node's coefficients in the lanes of a batch.
template <class V>
struct Coefficients {
    V a, b, c, d, e, f;

    static Coefficients of(const double (&k)[6][4]) {
        return {V::load(k[0]), V::load(k[1]), V::load(k[2]), V::load(k[3]), V::load(k[4]), V::load(k[5])};
    }
    static Coefficients of(const PairBatch& batch) { return of(batch.coefficients); }
};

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

// Several batches side by side, so that the long chains of dependent steps
// of their solves overlap.
template <class V>
struct Interleaved {
    V part[solvedAtOnce];
};

template <class V, class Operation>
Interleaved<V> each(const Interleaved<V>& x, const Interleaved<V>& y, Operation operation) {
    Interleaved<V> result;
    for (int k = 0; k < solvedAtOnce; ++k) result.part[k] = operation(x.part[k], y.part[k]);
    return result;
}

template <class V>
Interleaved<V> operator-(const Interleaved<V>& x, const Interleaved<V>& y) {
    return each(x, y, [](V s, V t) { return s - t; });
}
template <class V>
Interleaved<V> operator*(const Interleaved<V>& x, const Interleaved<V>& y) {
    return each(x, y, [](V s, V t) { return s * t; });
}
template <class V>
Interleaved<V> operator/(const Interleaved<V>& x, const Interleaved<V>& y) {
    return each(x, y, [](V s, V t) { return s / t; });
}
template <class V>
Interleaved<V> zeroWhereSmall(const Interleaved<V>& value, const Interleaved<V>& pivot) {
    return each(value, pivot, [](V s, V t) { return zeroWhereSmall(s, t); });
}

// Doolittle LU without pivoting, then both substitutions, lane by lane in the
// scalar order; column 7 holds the right-hand side and then the solution.
template <class W>
void solve(W (&m)[7][8]) {
    for (int i = 2; i <= 6; ++i) {
        for (int j = 1; j < i; ++j) {
            W sum = m[i][j];
            for (int k = 1; k < j; ++k) sum = sum - m[i][k] * m[k][j];
            m[i][j] = zeroWhereSmall(sum / m[j][j], m[j][j]);
        }
        for (int j = i; j <= 6; ++j) {
            W sum = m[i][j];
            for (int k = 1; k < i; ++k) sum = sum - m[i][k] * m[k][j];
            m[i][j] = sum;
        }
    }
    for (int i = 1; i <= 6; ++i) {
        W sum = m[i][7];
        for (int k = 1; k < i; ++k) sum = sum - m[i][k] * m[k][7];
        m[i][7] = sum;
    }
    for (int i = 6; i >= 1; --i) {
        W sum = m[i][7];
        for (int k = 6; k > i; --k) sum = sum - m[i][k] * m[k][7];
        m[i][7] = zeroWhereSmall(sum / m[i][i], m[i][i]);
    }
}

// Sum kind of column p in every lane, or of the columns of the batch's lanes.
template <class V>
V leftLanes(const LayerColumns& layer, const PairBatch& batch, ColumnSum kind) {
    return V::broadcast(layer.columnSum(kind)[batch.p]);
}
template <class V>
V rightLanes(const LayerColumns& layer, const PairBatch& batch, ColumnSum kind) {
    return V::load(layer.columnSum(kind) + batch.q0);
}

// The normal matrix of the scalar code with the right-hand side in column 7,
// its one-column sums taken from the column totals and its duplicate entries
// from their twins, into part k of m.
template <class V>
void fillNormalSystem(const LayerColumns& layer, const PairBatch& batch, Interleaved<V> (&m)[7][8], int k) {
    auto left = [&](ColumnSum kind) { return leftLanes<V>(layer, batch, kind); };
    auto right = [&](ColumnSum kind) { return rightLanes<V>(layer, batch, kind); };
    const PairSums<V> s = PairSums<V>::of(batch);
    const V v = right(ColumnSum::u), vv = right(ColumnSum::uu), vvv = right(ColumnSum::uuu),
            vvvv = right(ColumnSum::uuuu), yv = right(ColumnSum::yu), yvv = right(ColumnSum::yuu);
    const V u = left(ColumnSum::u), uu = left(ColumnSum::uu);
    const V upper[7][7] = {
        {},
        {V::zero(), V::broadcast(layer.trainingCount), u, v, uu, vv, s.uv},
        {V::zero(), V::zero(), uu, s.uv, left(ColumnSum::uuu), s.uvv, s.uuv},
        {V::zero(), V::zero(), V::zero(), vv, s.uuv, vvv, s.uvv},
        {V::zero(), V::zero(), V::zero(), V::zero(), left(ColumnSum::uuuu), s.uuvv, s.uuuv},
        {V::zero(), V::zero(), V::zero(), V::zero(), V::zero(), vvvv, s.uvvv},
        {V::zero(), V::zero(), V::zero(), V::zero(), V::zero(), V::zero(), s.uuvv},
    };
    const V rightHandSide[7] = {V::zero(),         V::broadcast(layer.sumY), left(ColumnSum::yu), yv,
                                left(ColumnSum::yuu), yvv,                   s.yuv};
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) m[i][j].part[k] = j >= i ? upper[i][j] : upper[j][i];
        m[i][7].part[k] = rightHandSide[i];
    }
}

// Whether the coefficients alone show that every lane's outputs on the
// training rows are finite: |A| + |B| U + |C| V + |D| U U + |E| V V + |F| U V,
// with U and V the columns' largest magnitudes there, stays far below the
// largest double, so no step of the polynomial can overflow. The training
// outputs then need not be computed; when it cannot be shown they are.
template <class V>
bool trainingOutputsSurelyFinite(const LayerColumns& layer, const PairBatch& batch) {
    const Coefficients<V> k = Coefficients<V>::of(batch);
    const V u = leftLanes<V>(layer, batch, ColumnSum::trainingMagnitude);
    const V v = rightLanes<V>(layer, batch, ColumnSum::trainingMagnitude);
    const V bound = magnitude(k.a) + magnitude(k.b) * u + magnitude(k.c) * v + magnitude(k.d) * u * u +
                    magnitude(k.e) * v * v + magnitude(k.f) * u * v;
    const int used = (1 << batch.lanes) - 1;
    return (lanesBelow(bound, 1e300) & used) == used;
}

template <class V>
void solveBatches(const LayerColumns& layer, PairBatch* batches, std::size_t count) {
    for (std::size_t k0 = 0; k0 < count; k0 += solvedAtOnce) {
        const std::size_t solved = count - k0 < solvedAtOnce ? count - k0 : solvedAtOnce;
        Interleaved<V> m[7][8];
        // Parts without a batch of their own repeat the last one.
        for (int k = 0; k < solvedAtOnce; ++k) {
            const auto own = static_cast<std::size_t>(k);
            fillNormalSystem(layer, batches[k0 + (own < solved ? own : solved - 1)], m, k);
        }
        solve(m);
        for (std::size_t k = 0; k < solved; ++k) {
            PairBatch& batch = batches[k0 + k];
            for (int i = 0; i < 6; ++i) m[i + 1][7].part[k].store(batch.coefficients[i]);
            batch.trainingChecked = trainingOutputsSurelyFinite<V>(layer, batch);
        }
    }
}

template <class V>
void accumulatePairSums(const LayerColumns& layer, PairBatch* batches, std::size_t count, int first, int last) {
    double u[rowBlock], uu[rowBlock], uuu[rowBlock], yu[rowBlock];
    for (int r0 = first; r0 <= last; r0 += rowBlock) {
        const int rows = last - r0 + 1 < rowBlock ? last - r0 + 1 : rowBlock;
        const double* rowStart = layer.fitTable + static_cast<std::size_t>(r0) * layer.stride;
        int p = 0;
        for (std::size_t k = 0; k < count; ++k) {
            PairBatch& batch = batches[k];
            if (batch.p != p) {
                p = batch.p;
                for (int i = 0; i < rows; ++i) {
                    u[i] = rowStart[static_cast<std::size_t>(i) * layer.stride + static_cast<std::size_t>(p)];
                    uu[i] = u[i] * u[i];
                    uuu[i] = uu[i] * u[i];
                    yu[i] = layer.y[r0 + i] * u[i];
                }
            }
            forLaneCount(batch.lanes, [&]<bool full>() {
                PairSums<V> s = PairSums<V>::of(batch);
                const double* cell = rowStart + static_cast<std::size_t>(batch.q0);
                #pragma GCC unroll 4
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
                s.storeInto(batch);
            });
        }
    }
}

template <class V>
V nodeOutput(const Coefficients<V>& node, const V n2, const V n3) {
    V output = node.b * n2 + node.a;
    output = output + node.c * n3;
    output = output + (node.d * n2) * n2;
    output = output + (node.e * n3) * n3;
    output = output + (node.f * n2) * n3;
    return output;
}

// The node polynomial in the evaluator's order: the training rows only need
// to be finite, the checking rows give the error.
template <class V>
void accumulateOutputs(const LayerColumns& layer, PairBatch* batches, std::size_t count, int first, int last) {
    for (int r0 = first; r0 <= last; r0 += rowBlock) {
        const int r1 = last - r0 + 1 < rowBlock ? last : r0 + rowBlock - 1;
        const int lastTraining = layer.trainingCount < r1 ? layer.trainingCount : r1;
        const double* rowStart = layer.outputTable + static_cast<std::size_t>(r0) * layer.stride;
        for (std::size_t k = 0; k < count; ++k) {
            PairBatch& batch = batches[k];
            const std::size_t p = static_cast<std::size_t>(batch.p);
            forLaneCount(batch.lanes, [&]<bool full>() {
                const Coefficients<V> node = Coefficients<V>::of(batch);
                V squaredError = V::load(batch.squaredError), nonFinite = V::load(batch.nonFinite);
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
                #pragma GCC unroll 4
                for (; r <= r1; ++r, row += layer.stride) {
                    const V output =
                        nodeOutput(node, V::broadcast(row[p]), loadLanes<V, full>(row + batch.q0, batch.lanes));
                    const V difference = V::broadcast(layer.y[r]) - output;
                    squaredError = squaredError + difference * difference;
                }
                squaredError.store(batch.squaredError);
                nonFinite.store(batch.nonFinite);
            });
        }
    }
}

template <class V>
void carriedOutputs(const CarriedGroup* groups, std::size_t count, const double* row, double* out) {
    for (std::size_t g = 0; g < count; ++g, out += laneCount) {
        const CarriedGroup& group = groups[g];
        nodeOutput(Coefficients<V>::of(group.coefficients), V::gather(row, group.left), V::gather(row, group.right))
            .store(out);
    }
}
