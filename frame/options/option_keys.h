// The option keys that mean the same in every exporter. An exporter adds its own to the namespace in its own header.
#pragma once

#include "platform/types.h"

namespace Key
{
constexpr CStringView Path = u"Export.Path";
constexpr CStringView File = u"Export.File";
constexpr CStringView Quiet = u"Export.Quiet";
constexpr CStringView AllInOneFile = u"Export.AllInOneFile";
constexpr CStringView OnlyTableData = u"Export.OnlyTableData";

constexpr CStringView ShowResult = u"Export.ShowResult";
constexpr CStringView SendAsMail = u"Export.SendAsMail";
constexpr CStringView SignResult = u"Export.SignResult";
constexpr CStringView SaveAsZIP = u"Export.SaveAsZIP";
constexpr CStringView ZIPPath = u"Export.ZIPPath";
constexpr CStringView ZIPFile = u"Export.ZIPFile";

constexpr CStringView ShowResultAvailable = u"Export.ShowResultAvailable";
constexpr CStringView SendAsMailAvailable = u"Export.SendAsMailAvailable";
constexpr CStringView SignResultAvailable = u"Export.SignResultAvailable";
constexpr CStringView SaveAsZIPAvailable = u"Export.SaveAsZIPAvailable";
constexpr CStringView OptionsButtonAvailable = u"Export.OptionsButtonAvailable";

constexpr CStringView SignatureProvider = u"Export.SignatureProvider";
constexpr CStringView SignatureProviderOption = u"Export.SignatureProvider.Option";
constexpr CStringView SignatureFormat = u"Export.SignatureFormat";

constexpr CStringView MailTo = u"Export.Mail.TO";
constexpr CStringView MailCC = u"Export.Mail.CC";
constexpr CStringView MailBCC = u"Export.Mail.BCC";
constexpr CStringView MailSubject = u"Export.Mail.Subject";
constexpr CStringView MailBody = u"Export.Mail.Body";
constexpr CStringView MailShowDialog = u"Export.Mail.ShowDialog";
constexpr CStringView MailAttachmentList = u"Export.Mail.AttachmentList";
constexpr CStringView MailSendResultAs = u"Export.Mail.SendResultAs";
constexpr CStringView MailProvider = u"Export.Mail.Provider";

constexpr CStringView Resolution = u"Resolution";
constexpr CStringView BitsPerPixel = u"Picture.BitsPerPixel";
constexpr CStringView JPEGQuality = u"Picture.JPEGQuality";
constexpr CStringView FeatureJPEGEncode = u"Feature.JPEG.Encode";
constexpr CStringView PictureFormat = u"Picture.Format";

constexpr CStringView VerbosityRectangle = u"Verbosity.Rectangle";
constexpr CStringView VerbosityBarcode = u"Verbosity.Barcode";
constexpr CStringView VerbosityDrawing = u"Verbosity.Drawing";
constexpr CStringView VerbosityEllipse = u"Verbosity.Ellipse";
constexpr CStringView VerbosityLine = u"Verbosity.Line";
constexpr CStringView VerbosityText = u"Verbosity.Text";
constexpr CStringView VerbosityRTF = u"Verbosity.RTF";
constexpr CStringView VerbosityTable = u"Verbosity.Table";
constexpr CStringView VerbosityTableCell = u"Verbosity.Table.Cell";
constexpr CStringView VerbosityTableFrames = u"Verbosity.Table.Frames";
constexpr CStringView VerbosityNestedTable = u"Verbosity.NestedTable";
constexpr CStringView VerbosityRVXObject = u"Verbosity.RVXObject";
constexpr CStringView VerbosityHTMLObject = u"Verbosity.RVXObject.HTMLObj";
} // namespace Key
