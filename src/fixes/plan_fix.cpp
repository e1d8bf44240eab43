/*
 * Turns a file's findings and bytes into one of three outcomes. plan_fix clears both results,
 * stops where the findings hold nothing but notes, then has refusal_of judge each graver finding
 * by its kind; the first kind refused ends the plan before a byte is read. Otherwise
 * read_meant_colours decides from the bytes.
 */
#include "plan_fix.h"

Refusal refusal_of(FindingKind kind) {
    switch (kind) {
    case FindingKind::png_image:
    case FindingKind::gif_image:
    case FindingKind::jpeg_image:
    case FindingKind::bmp_image:
    case FindingKind::tiff_image:
    case FindingKind::webp_image:
        return Refusal::image;
    case FindingKind::zip_archive:
    case FindingKind::gzip_archive:
    case FindingKind::other_archive:
        return Refusal::archive;
    case FindingKind::executable:
        return Refusal::executable;
    case FindingKind::adobe_swatches:
    case FindingKind::adobe_swatch_exchange:
        return Refusal::not_a_palette;
    // Stands for no verdict: plan_fix goes on to the next finding, so a kind added without a case
    // of its own is left to the readings.
    default:
        return Refusal::other_format;
    }
}

bool fix_called_for(const Findings& findings) {
    for (int i = 0; i < findings.count; ++i) {
        if (findings.items[i].severity != Severity::note) {
            return true;
        }
    }
    return false;
}

FixPlan plan_fix(const Findings& findings, const unsigned char* bytes, std::size_t size, MeantColours& meant,
                 Refused& why) {
    meant = MeantColours{};
    why = Refused{};
    if (!fix_called_for(findings)) {
        return FixPlan::nothing_to_fix;
    }
    for (int i = 0; i < findings.count; ++i) {
        const Finding& finding = findings.items[i];
        const Refusal reason = finding.severity == Severity::note ? Refusal::other_format : refusal_of(finding.kind);
        if (reason != Refusal::other_format) {
            // A file of another kind is refused whole, at no line.
            why.reason = reason;
            return FixPlan::refused;
        }
    }
    return read_meant_colours(bytes, size, meant, why) ? FixPlan::fixed : FixPlan::refused;
}
