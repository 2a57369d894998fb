#pragma once

#include "api/engine_interfaces.h"

/// A sink that takes every report and never asks to stop. Derive to show or to record them.
class CProgressSink : public CComObject<IRvXProgressSink>
{
public:
    HRESULT OpenStep(std::int32_t, std::int32_t* step) override
    {
        *step = ++m_nSteps;
        return S_OK;
    }
    HRESULT SetStepProgress(std::int32_t, std::int32_t, std::int32_t) override { return S_OK; }
    HRESULT ReportPageFile(std::int32_t, std::int32_t, LPCWSTR) override { return S_OK; }
    HRESULT NotifyResultReady() override { return S_OK; }
    HRESULT ReportPagesDone(std::int32_t, std::int32_t) override { return S_OK; }

private:
    std::int32_t m_nSteps = 0;
};
