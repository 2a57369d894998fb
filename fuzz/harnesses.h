// The readers of outside bytes, each driven by one input as a fuzzer gives it. The fuzz targets call these, and a
// test replays the inputs that once broke a reader. A reader may refuse an input with its own error; a crash, a
// hang, an exception other than CException or a broken promise of the reader is a fault, and aborts.
#pragma once

#include "platform/types.h"

/// A report file: the job and every page.
void ReadReportFile(CByteView input);

/// A saved options stream, loaded by every kind of exporter; what loads must save and load back unchanged.
void LoadOptionsStream(CByteView input);

/// An RTF text, converted to HTML twice by one converter, as an export converts one text after another.
void ConvertRtfToHtml(CByteView input);

/// An RTF text, merged into an RTF document; the braces of the result must balance.
void MergeRtf(CByteView input);

/// An RTF text, read into the paragraphs of a DOCX text box.
void ReadRtfText(CByteView input);

/// An enhanced metafile: its frame, and the whole of it played on a back end that draws nothing.
void PlayMetafile(CByteView input);

/// A workbook opened for the engine's data access, and every table read, as an XLSX book and as a BIFF8 one.
void ReadXlsxWorkbook(CByteView input);
void ReadXlsWorkbook(CByteView input);

/// The fuzz targets by name, for the test that replays their inputs.
struct CHarness
{
    const char* name;
    void (*run)(CByteView input);
};

inline constexpr CHarness kHarnesses[] = {
    {"report_file", ReadReportFile},   {"options_stream", LoadOptionsStream}, {"rtf_to_html", ConvertRtfToHtml},
    {"rtf_merger", MergeRtf},          {"rtf_paragraphs", ReadRtfText},       {"metafile", PlayMetafile},
    {"xlsx_reader", ReadXlsxWorkbook}, {"xls_reader", ReadXlsWorkbook},
};
