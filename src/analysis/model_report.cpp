/*
 * Builds one HTML page about a network by joining strings section by section, from the study facts
 * to the formula. Each section function gathers its data from another module as plain text, and
 * the helpers for tables and images escape that text as they wrap it in markup. Pictures are
 * drawn, encoded as PNG and written into the page in base64, or replaced by a sentence with the
 * reason. Nothing is kept between calls.
 */
#include "analysis/model_report.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "analysis/fit_summary.h"
#include "analysis/input_importance.h"
#include "analysis/pictures.h"
#include "export/code_export.h"
#include "netfile/study_facts.h"
#include "platform/png_writer.h"

namespace morvale {

namespace {

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again. Apostrophes pass unchanged, so an attribute holding this text must stand in double
// quotes, as in image().
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Three bytes make a 24-bit group that is written as four 6-bit digits, with = in place of digits
// that have no byte behind them. The two bytes 77 and 97 give the digits 19, 22 and 4, so the
// result is TWE=.
std::string base64(const std::vector<std::uint8_t>& bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // At least 1 inside the loop; the tests on it below keep the last group from reading past
        // the end and fill the absent bytes with zero bits.
        const std::size_t left = bytes.size() - i;
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                    (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
        out += digits[(group >> 18) & 63];
        out += digits[(group >> 12) & 63];
        out += left > 1 ? digits[(group >> 6) & 63] : '=';
        out += left > 2 ? digits[group & 63] : '=';
    }
    return out;
}

// NaN marks a figure that could not be measured, so it gets words of its own; an infinite value is
// still printed as printf writes it.
std::string number(double value) {
    if (std::isnan(value)) return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

// Escapes every cell itself, so callers must pass plain text: text escaped beforehand would show
// its entities on the page. Rows are not checked against the head, so each caller keeps the number
// and order of cells in step with its titles.
std::string table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
    std::string html = "<table><thead><tr>";
    for (const std::string& cell : head) html += "<th>" + escaped(cell) + "</th>";
    html += "</tr></thead><tbody>";
    for (const auto& row : rows) {
        html += "<tr>";
        for (const std::string& cell : row) html += "<td>" + escaped(cell) + "</td>";
        html += "</tr>";
    }
    return html + "</tbody></table>\n";
}

// The picture as an image in the page, or the reason there is none.
std::string image(const Picture& picture, const std::string& description) {
    // Tested before encoding, because a refused picture still carries a framebuffer, and that
    // would otherwise appear as an image.
    if (picture.refusal) return "<p>No picture: " + escaped(*picture.refusal) + "</p>\n";
    try {
        return "<img alt=\"" + escaped(description) + "\" src=\"data:image/png;base64," +
               base64(encodePng(picture.framebuffer)) + "\">\n";
    } catch (const PictureError& error) {
        // A picture that cannot be encoded costs only its own place; the rest of the page is still
        // built. Exceptions of other types pass through to the caller.
        return "<p>No picture: " + escaped(error.what()) + "</p>\n";
    }
}

std::string studySection(const StoredNetwork& network) {
    std::vector<std::vector<std::string>> rows;
    for (const StudyFact& fact : studyFacts(network)) rows.push_back({fact.label, fact.value});
    return "<h2>Study</h2>\n" + table({"", "as recorded by the network"}, rows);
}

std::string fitSection(const FitSummary& summary) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& [name, measures] : namedSets(summary)) {
        // A set without rows gets no line in the table, rather than a line of measures taken over
        // nothing.
        if (measures.count == 0) continue;
        std::vector<std::string> row{name, std::to_string(measures.count)};
        // The titles below are fixed text, so namedMeasures has to give its values in the order
        // RMSE, MAE, R², relative error.
        for (const auto& measure : namedMeasures(measures)) row.push_back(number(measure.value));
        rows.push_back(row);
    }
    return "<h2>Fit</h2>\n" + table({"set", "rows", "RMSE", "MAE", "R\u00b2", "relative error"}, rows);
}

std::string inputsSection(const StoredNetwork& network, const DataSet& data) {
    std::vector<std::vector<std::string>> rows;
    // Measured on the checking rows only. When there are none the variables and node counts are
    // still listed, and each RMSE increase reads n/a because it is NaN.
    for (const InputImportance& input :
         inputImportance(data, *network.root, observationsOf(ObservationSet::checking, data))) {
        rows.push_back(
            {variableName(network.names, input.variable), std::to_string(input.nodeCount), number(input.rmseIncrease)});
    }
    return "<h2>Inputs</h2>\n<p>The X variables the first layer takes, the nodes that take each, and the RMSE of "
           "the checking rows with that variable shuffled among them less their RMSE as they are (the mean of " +
           std::to_string(importanceShuffles) + " seeded shuffles).</p>\n" +
           table({"input", "nodes", "RMSE increase"}, rows);
}

// The formula contains the network's column names, so it is escaped as a whole before it goes into
// the pre element.
std::string formulaSection(const StoredNetwork& network) {
    return "<h2>Formula</h2>\n<pre>" +
           escaped(networkAsCode(*network.root, network.counts.variableCount, CodeForm::formula, network.names)) +
           "</pre>\n";
}

// Goes into the style element unescaped, so it must stay plain CSS. Breaking anywhere in pre lets
// a long formula wrap instead of widening the page.
constexpr const char* pageStyle =
    "body{font-family:sans-serif;margin:2em auto;max-width:62em;color:#222;background:#fff}"
    "table{border-collapse:collapse;margin:0.5em 0}th,td{border:1px solid #bbb;padding:0.2em 0.6em;"
    "text-align:right}th:first-child,td:first-child{text-align:left}img{max-width:100%;margin:0.3em}"
    "pre{white-space:pre-wrap;word-break:break-all;background:#f4f4f4;padding:0.6em}";

}  // namespace

// network.root is dereferenced throughout and must be set. The title is escaped here for both
// places it appears in.
std::string modelReportPage(const StoredNetwork& network, const DataSet& data, const std::string& title) {
    const PictureLabels labels = PictureLabels::names;
    // The policy blocks everything except the two things the page relies on: images from data:
    // URIs and the inline style element. A section that needed any other resource would need the
    // policy widened too.
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
        "style-src 'unsafe-inline'\">\n<title>" +
        escaped(title) + "</title>\n<style>" + pageStyle + "</style>\n</head>\n<body>\n<h1>" + escaped(title) +
        "</h1>\n";
    page += studySection(network);
    page += fitSection(summarizeFit(data, *network.root));
    page += "<h2>Actual and computed</h2>\n";
    page += image(chartPicture(data, *network.root, ChartKind::series, labels, network.names),
                  "actual and computed outputs over the observations");
    page += image(chartPicture(data, *network.root, ChartKind::scatter, labels, network.names),
                  "actual against computed outputs");
    page += "<h2>Network</h2>\n";
    page += image(networkPicture(*network.root, network.counts.variableCount, labels, network.names),
                  "the network's nodes and their inputs");
    page += inputsSection(network, data);
    page += formulaSection(network);
    return page + "</body>\n</html>\n";
}

}  // namespace morvale
