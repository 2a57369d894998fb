// Tests of the frame, through a module whose exporters record what the frame asks of them.
#pragma once

#include "tests/support/export_test.h"

class ProbeTest : public CExportTest
{
protected:
    ProbeTest() : CExportTest("PROBE0", BinaryPath("probe.rvx")) {}

    /// What the exporter was asked to do so far, a call a line.
    Strings Calls()
    {
        Strings calls;
        std::istringstream lines(Get("Probe.Calls"));
        for (std::string line; std::getline(lines, line);)
            calls.push_back(line);
        return calls;
    }
};
