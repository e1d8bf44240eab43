/*
 * Turns a file's view and findings into a plan, working in the caller's `meant` and `why`. The
 * findings are asked first, then the file's kind, then the reading for that kind, and last the
 * user's choice where a colour table's values leave its scale open. A step runs only if the one
 * before lets it, and the step that refuses leaves its reason in `why`.
 */
#include "plan_fix.h"

// With no default case, a compiler can warn of a FileKind left out here; one left out would end as
// other_format and be passed on to a reading.
Refusal refusal_of(FileKind kind) {
    switch (kind) {
    case FileKind::png_image:
    case FileKind::gif_image:
    case FileKind::jpeg_image:
    case FileKind::bmp_image:
    case FileKind::tiff_image:
    case FileKind::webp_image:
        return Refusal::image;
    case FileKind::zip_archive:
    case FileKind::gzip_archive:
    case FileKind::other_archive:
        return Refusal::archive;
    case FileKind::executable:
        return Refusal::executable;
    case FileKind::adobe_swatches:
    case FileKind::adobe_swatch_exchange:
        return Refusal::not_a_palette;
    case FileKind::jasc_text:
    case FileKind::gimp:
    case FileKind::paint_net:
    case FileKind::hex_list:
    case FileKind::css_colours:
    case FileKind::csv_table:
    case FileKind::json_colours:
    case FileKind::adobe_table:
    case FileKind::riff_palette:
        break;
    }
    return Refusal::other_format;
}

bool fix_called_for(const Findings& findings) {
    for (int i = 0; i < findings.count; ++i) {
        if (findings.items[i].severity != Severity::note) {
            return true;
        }
    }
    return false;
}

namespace {

// A table of values no higher than 63 is VGA's 6 bits or a very dark 8-bit table: the user says
// which, or there is no fix.
bool settle_table_bits(const FixChoices& choices, MeantColours& meant, Refused& why) {
    if (!meant.six_bit_values) {
        return true;
    }
    switch (choices.table_bits) {
    case TableBits::unknown:
        why = Refused{Refusal::six_or_eight_bits, meant.source};
        return false;
    case TableBits::eight:
        return true;
    case TableBits::six:
        break;
    }
    // Scales in place, so 32 becomes (32 * 255 + 31) / 63 = 130. six_bit_values stays true, so
    // this must run once for each reading.
    for (int i = 0; i < meant.count; ++i) {
        for (unsigned char& value : meant.rgb[i]) {
            value = scaled_from_six_bits(value);
        }
    }
    meant.add(Change::six_bit_scaled);
    return true;
}

}  // namespace

FixPlan plan_fix(const FileView& view, const Findings& findings, const FixChoices& choices, MeantColours& meant,
                 Refused& why) {
    meant = MeantColours{};
    why = Refused{};
    if (!fix_called_for(findings)) {
        return FixPlan::nothing_to_fix;
    }
    const Refusal refusal = refusal_of(view.kind);
    if (refusal != Refusal::other_format) {
        // A file of another kind is refused whole, at no line.
        why.reason = refusal;
        return FixPlan::refused;
    }
    // The order matters: six_bit_values counts only once a reading has succeeded. When the table's
    // bits are refused, `meant` still holds the unscaled colours.
    return read_meant_colours(view, meant, why) && settle_table_bits(choices, meant, why) ? FixPlan::fixed
                                                                                         : FixPlan::refused;
}
