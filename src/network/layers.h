// The candidates of the layer being built and the inputs of the next one.
//
// Per layer a construction sets candidateCount to 0, calls addCandidate for
// every pair in pair order (or makeLayerCandidates, which does both), then
// selectLayerBest, buildNextLayerInputs and releaseUnusedNodes. It starts with
// clearCandidatePool and ends with takeNetwork.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "dataset/data_set.h"
#include "network/candidate_fits.h"
#include "network/carried_layer.h"
#include "network/criteria.h"
#include "network/fitting.h"
#include "network/network.h"
#include "network/node_pool.h"

namespace morvale {

// What a construction reads and never writes: the data it fits in the first
// layer (x, y and the counts), and the X values the first layer's nodes are
// evaluated on. A DataSet gives its saved copy of them, the data as last
// accepted, which its x equals whenever a construction may start; a lone
// table gives its own x, so that no second copy is needed.
struct ConstructionData {
    ConstructionData(const DataTable& table) : data(table), valuesAsRead(table.x) {}
    ConstructionData(const DataSet& set) : data(set), valuesAsRead(set.saved.x) {}
    const DataTable& data;
    const ObservationTable& valuesAsRead;
};

// A candidate's outputs are not kept: those of the few that are carried are
// computed again from the columns p and q of its node, which gives the same
// values at a fraction of the memory.
struct CandidateRecord {
    double error = 0.0;
    int p = 0, q = 0;  // the node's input columns
};

// The candidates of a layer of the interactive program's largest data set.
constexpr std::size_t interactiveCandidates = pairNumber(maxVariables, maxVariables - 1, maxVariables);  // 276

// A layer of at most this many candidates keeps every one in the tables, as
// the interactive program does; a wider one keeps only those it may carry or
// choose as its best, so that its memory does not grow with its pairs.
constexpr std::size_t everyCandidateKept = std::size_t{1} << 16;

// Tables indexed from 1, slot 0 unused: those of the interactive program at
// first, grown to the largest layer so far.
struct CandidatePool {
    NumberedVector<std::optional<CandidateRecord>> candidateRecords{interactiveCandidates + 1};
    NumberedVector<const NetworkNode*> candidateNodes{interactiveCandidates + 1};
    int candidateCount = 0;
    // The candidates a wider layer made, its tables holding in slots
    // 1..candidateCount only the best of them, in number order; 0 otherwise.
    int madeCount = 0;
    NumberedVector<const NetworkNode*> layerInputs{maxVariables + 1};
    // Column c holds what layerInputs[c] gives on each observation: the
    // inputs of every layer but the first. Its width is the most carried.
    ObservationTable carriedColumns;
    NodePool nodes;  // every node of the construction under way
    FitSettings fitSettings;
    int keepAtMost = 0;              // carried into the next layer; 0: as many as there are X variables
    bool carryAll = false;           // carry the best even when their error is not below carryLimit
    Selection selection;             // the node form and criterion; any but the default fits pair by pair
    std::vector<CandidateFit> fits;  // the layer's fits, reused from layer to layer
};

struct CandidateMade {
    int number;
    double error;
};

struct LayerBest {
    double minimum;
    const NetworkNode* best;  // none when no candidate scored below noBestError
};

// The tables of a layer of inputCount inputs: the data's x and the values as
// read in the first layer, the carried columns in later ones.
LayerTables layerTables(const ConstructionData& data, const CandidatePool& pool, int inputCount, bool firstLayer);

// Empties the tables and drops the nodes of any construction left
// unfinished. Nodes of the current network are not touched.
void clearCandidatePool(CandidatePool& pool);

// A node of level layer: on X variables p and q in the first layer, otherwise
// on the nodes of layerInputs[p] and layerInputs[q].
const NetworkNode* createNode(CandidatePool& pool, int p, int q, const BasisVector& coefficients, bool firstLayer,
                              std::int16_t layer);

// Fits columns p < q of the layer's inputs, makes the node and its record as
// the next candidate. The reference for makeLayerCandidates, which fits the whole
// layer at once with the same result.
CandidateMade addCandidate(const ConstructionData& data, CandidatePool& pool, int p, int q, bool firstLayer,
                           std::int16_t layer);

// Every candidate of a layer on columns 1..inputCount, in pair order
// (p ascending, then q = p+1.. ascending); afterEach sees each one as it is made.
// A selection other than the default fits and scores each pair with fitAndScore.
using CandidateObserver = std::function<void(int p, int q, const CandidateMade& made)>;
void makeLayerCandidates(const ConstructionData& data, CandidatePool& pool, int inputCount, bool firstLayer,
                         std::int16_t layer, const CandidateObserver& afterEach);

LayerBest selectLayerBest(const CandidatePool& pool);

// The number of the candidate with the smallest error below noRemainingError among
// 1..count still in the record table (the lowest on ties), or 0 for none.
// buildNextLayerInputs picks in this order, all picks in one sort.
int findBestRemaining(const CandidatePool& pool, int count);

// The candidates pool.fits holds for the layer's pairs become its candidates,
// in pair order, as makeLayerCandidates makes them for data of variableCount
// X variables.
void storeLayerCandidates(CandidatePool& pool, int inputCount, int variableCount, bool firstLayer, std::int16_t layer,
                          const CandidateObserver& afterEach);

// The survivors of the layer: their slots in the tables (their candidate
// numbers unless the layer kept only its best), and themselves as the
// holders of rows compute the next layer's columns from them. keepAtMost,
// when below the number of X variables, stands for it.
struct CarriedChoice {
    std::vector<int> numbers;
    CarriedLayer layer;
};
CarriedChoice chooseCarried(const CandidatePool& pool, int variableCount);

// The carried candidates become layerInputs, the record table is emptied;
// returns the next layer's number of input columns.
int takeCarriedAsInputs(CandidatePool& pool, const std::vector<int>& carried);

// The carried columns of data's rows in the pool.
void carryIntoPool(const ConstructionData& data, CandidatePool& pool, const CarriedLayer& layer);

// All three: fills layerInputs and carriedColumns with the survivors of the
// layer, empties the record table and returns the next layer's number of
// input columns.
int buildNextLayerInputs(const ConstructionData& data, CandidatePool& pool);

// Releases the nodes that can no longer be part of the result: all but those
// reachable from the best nodes of the last two completed layers and from
// layerInputs[1..inputCount]. Table slots of released nodes are emptied.
void releaseUnusedNodes(CandidatePool& pool, int inputCount, const NetworkNode* bestNode,
                        const NetworkNode* previousBestNode);

// The network of root (a node of this construction, or none): it takes over
// the nodes below root, the rest are released and the candidate pool is cleared.
Network takeNetwork(CandidatePool& pool, const NetworkNode* root);

}  // namespace morvale
