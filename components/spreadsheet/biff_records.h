// The record layer of BIFF8 workbook streams, which both the writer and the reader use.
#pragma once

#include "platform/types.h"

namespace BiffRecord
{
constexpr std::uint16_t Formula = 0x0006;
constexpr std::uint16_t EndOfFile = 0x000A;
constexpr std::uint16_t Header = 0x0014;
constexpr std::uint16_t Footer = 0x0015;
constexpr std::uint16_t ExternSheet = 0x0017;
constexpr std::uint16_t Name = 0x0018;
constexpr std::uint16_t HorizontalPageBreaks = 0x001B;
constexpr std::uint16_t DateMode = 0x0022;
constexpr std::uint16_t LeftMargin = 0x0026;
constexpr std::uint16_t RightMargin = 0x0027;
constexpr std::uint16_t TopMargin = 0x0028;
constexpr std::uint16_t BottomMargin = 0x0029;
constexpr std::uint16_t FilePass = 0x002F;
constexpr std::uint16_t Font = 0x0031;
constexpr std::uint16_t Continue = 0x003C;
constexpr std::uint16_t Window1 = 0x003D;
constexpr std::uint16_t CodePage = 0x0042;
constexpr std::uint16_t DefColWidth = 0x0055;
constexpr std::uint16_t Obj = 0x005D;
constexpr std::uint16_t ColInfo = 0x007D;
constexpr std::uint16_t BoundSheet = 0x0085;
constexpr std::uint16_t Palette = 0x0092;
constexpr std::uint16_t Scl = 0x00A0;
constexpr std::uint16_t Setup = 0x00A1;
constexpr std::uint16_t MulRk = 0x00BD;
constexpr std::uint16_t MulBlank = 0x00BE;
constexpr std::uint16_t RString = 0x00D6;
constexpr std::uint16_t Xf = 0x00E0;
constexpr std::uint16_t MergedCells = 0x00E5;
constexpr std::uint16_t DrawingGroup = 0x00EB;
constexpr std::uint16_t Drawing = 0x00EC;
constexpr std::uint16_t Sst = 0x00FC;
constexpr std::uint16_t LabelSst = 0x00FD;
constexpr std::uint16_t ExtSst = 0x00FF;
constexpr std::uint16_t SupBook = 0x01AE;
constexpr std::uint16_t Dimensions = 0x0200;
constexpr std::uint16_t Blank = 0x0201;
constexpr std::uint16_t Number = 0x0203;
constexpr std::uint16_t Label = 0x0204;
constexpr std::uint16_t BoolErr = 0x0205;
constexpr std::uint16_t String = 0x0207;
constexpr std::uint16_t Row = 0x0208;
constexpr std::uint16_t Array = 0x0221;
constexpr std::uint16_t DefaultRowHeight = 0x0225;
constexpr std::uint16_t Window2 = 0x023E;
constexpr std::uint16_t Rk = 0x027E;
constexpr std::uint16_t Style = 0x0293;
constexpr std::uint16_t Format = 0x041E;
constexpr std::uint16_t ShrFmla = 0x04BC;
constexpr std::uint16_t Bof = 0x0809;
} // namespace BiffRecord

/// The most data that one record holds; more goes on in CONTINUE records.
constexpr std::size_t kMaxRecordData = 8224;

constexpr std::uint16_t kBiff8Version = 0x0600;
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kWorksheetSubstream = 0x0010;

/// The cell format that cells without one of their own take: the first after the fifteen style formats.
constexpr std::uint16_t kDefaultCellXf = 15;
