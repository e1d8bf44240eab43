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
    default:
        return Refusal::other_format;
    }
}

FixPlan plan_fix(const Findings& findings, const unsigned char* bytes, std::size_t size, MeantColours& meant,
                 Refused& why) {
    meant = MeantColours{};
    why = Refused{};
    bool serious = false;
    for (int i = 0; i < findings.count; ++i) {
        const Finding& finding = findings.items[i];
        if (finding.severity == Severity::note) {
            continue;
        }
        serious = true;
        const Refusal reason = refusal_of(finding.kind);
        if (reason != Refusal::other_format) {
            // A file of another kind is refused whole, at no line.
            why.reason = reason;
            return FixPlan::refused;
        }
    }
    if (!serious) {
        return FixPlan::nothing_to_fix;
    }
    return read_meant_colours(bytes, size, meant, why) ? FixPlan::fixed : FixPlan::refused;
}
