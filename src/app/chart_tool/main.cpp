// mivocats-chart: what the game makes of a chart, for chart authors. All the work is
// in ChartReport (game library), so the tests run the same code.

#include <iostream>
#include <string>
#include <vector>

#include "chart/chart_report.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return mivo::ChartReport::Run(args, std::cout, std::cerr);
}
