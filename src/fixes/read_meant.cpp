// The reading of a file's colours: the one its kind calls for, which the view decided. Images,
// archives and programs never reach here: their kind refuses a fix.
#include "meant_colours.h"
#include "text_reading.h"

bool read_meant_colours(const FileView& view, MeantColours& out, Refused& why) {
    out = MeantColours{};
    why = Refused{};
    if (!holds_whole_file(view) || view.size > kMostFixBytes) {
        return refuse(why, ColourSource::jasc_pal, Refusal::too_large, 0);
    }
    if (view.size == 0) {
        return refuse(why, ColourSource::jasc_pal, Refusal::empty, 0);
    }
    bool (*reading)(const FileView&, MeantColours&, Refused&) = read_jasc_colours;
    switch (view.kind) {
    case FileKind::gimp:
        reading = read_gimp_colours;
        break;
    case FileKind::paint_net:
        reading = read_paint_net_colours;
        break;
    case FileKind::hex_list:
        reading = read_hex_list_colours;
        break;
    case FileKind::css_colours:
        reading = read_css_colours;
        break;
    case FileKind::csv_table:
        reading = read_csv_colours;
        break;
    case FileKind::json_colours:
        reading = read_json_colours;
        break;
    case FileKind::adobe_table:
        reading = read_adobe_table_colours;
        break;
    case FileKind::riff_palette:
        reading = read_riff_colours;
        break;
    case FileKind::jasc_text:
    case FileKind::adobe_swatches:
    case FileKind::adobe_swatch_exchange:
    case FileKind::png_image:
    case FileKind::gif_image:
    case FileKind::jpeg_image:
    case FileKind::bmp_image:
    case FileKind::tiff_image:
    case FileKind::webp_image:
    case FileKind::zip_archive:
    case FileKind::gzip_archive:
    case FileKind::other_archive:
    case FileKind::executable:
        break;
    }
    if (reading(view, out, why)) {
        return true;
    }
    if (why.reason == Refusal::other_format) {
        why.reason = Refusal::not_a_palette;
        why.line = 0;
    }
    return false;
}
