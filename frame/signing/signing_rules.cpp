/*
 * Builds one constant rule set for each of three signing exporters and hands it out by reference.
 * Each set is made on the first call and then shared, so callers may keep the reference but must
 * not expect a fresh copy.
 */
#include "frame/signing/signer.h"

const CSigningRules& GetPDFSigningRules()
{
    static const CSigningRules rules{
        .className = u"CExportTypePDF",
        .selector = SignatureSelector::SignedPDF,
        .digiSealFormats = {u"pdf"},
        .eSiqiaFileType = 0x1004,
    };
    return rules;
}

const CSigningRules& GetPictureSigningRules()
{
    // Unlike the other two sets, this one demands exact success. Its cancel trace holds a %d and
    // so needs the status as an argument.
    static const CSigningRules rules{
        .className = u"CExportTypePIC",
        .selector = SignatureSelector::PKCS7OfPicture,
        .digiSealFormats = {u"pk7", u"p7s", u"p7m", u"pdf"},
        .captionText = 2401,
        .eSiqiaFileType = 0x1003,
        .eSiqiaNeedsExactSuccess = true,
        .eSiqiaCancelTrace = u" -> user canceld signature -> %d",
    };
    return rules;
}

const CSigningRules& GetTextSigningRules()
{
    static const CSigningRules rules{
        .className = u"CExportTypeTXT",
        .selector = SignatureSelector::PKCS7OfText,
        .digiSealFormats = {u"pk7", u"p7s", u"p7m"},
        .captionText = 2901,
        .eSiqiaFileType = 0x1001,
        .eSiqiaCancelTrace = u" -> user canceld signature",
    };
    return rules;
}
