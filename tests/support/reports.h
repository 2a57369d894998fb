// Small reports, put together as JSON text. Lengths are in millimetres.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct CBox
{
    double left = 20, top = 20, right = 120, bottom = 30;
};

/// A JSON string.
std::string Quoted(const std::string& text);

/// A rectangle in 1/1000 mm.
std::string RectJson(const CBox& box);

/// `own` and `root` are further members, such as R"("bFill": true)", of the type-dependent list and of the object.
std::string ObjectJson(int type, const CBox& box = {}, const std::string& own = {}, const std::string& root = {});
std::string TextJson(const std::string& text, const CBox& box = {}, const std::string& root = {});

/// A text of several paragraphs, each in its own rectangle.
std::string ParagraphsJson(const CBox& box, const std::vector<std::pair<std::string, CBox>>& paragraphs);

struct CTableRow
{
    int lineType;
    std::vector<std::string> cells;
};

/// Text cells of 30 by 6 mm, from (20, top) on.
std::string TableJson(const std::vector<CTableRow>& rows, double top = 40);

/// An A4 page.
std::string PageJson(const std::vector<std::string>& objects, bool landscape = false);

/// `job` holds further members of the job, which come first and so win over the usual ones.
std::string ReportJson(const std::vector<std::string>& pages, const std::string& job = {});

/// Pages with one text each: "Page 1", "Page 2" and so on.
std::string NumberedPagesReport(int pageCount);
