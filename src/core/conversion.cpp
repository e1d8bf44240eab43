#include "conversion.h"

void begin_conversion(Conversion& conversion) {
    conversion.palette.length = 0;
    conversion.entry = PaletteEntry{};
    conversion.header = HeaderReading{};
    conversion.reading = EntryReading{};
    conversion.entries_written = 0;
    conversion.header_skipped = false;
    conversion.in_bulk = true;
    conversion.complete = false;
    write_header(conversion.palette);
}

bool convert(Conversion& conversion, TextInput& input) {
    if (conversion.complete) {
        return true;
    }
    if (!conversion.header_skipped) {
        if (!skip_header(input, conversion.header)) {
            return false;
        }
        conversion.header_skipped = true;
        // A record is kept of every entry, which the bulk reading does not give.
        conversion.in_bulk = input.record == nullptr;
    }
    RiffPalette& out = conversion.palette;
    while (conversion.entries_written < kPaletteEntries) {
        // Runs of plain lines go straight into the palette, many entries at a time.
        if (conversion.in_bulk && at_entry_start(conversion.reading)) {
            const int plain = read_plain_entries(input, conversion.entry,
                                                 reserve_entries(out, kPaletteEntries - conversion.entries_written));
            if (plain > 0) {
                commit_entries(out, plain);
                conversion.entries_written += plain;
                continue;
            }
            conversion.in_bulk = plain == 0;
        }
        if (input.record != nullptr) {
            input.record->entry = conversion.entries_written;
        }
        if (read_entry(input, conversion.entry, conversion.reading) == kReadingPaused) {
            return false;
        }
        write_entry(out, conversion.entry);
        ++conversion.entries_written;
    }
    write_trailer(out);
    conversion.complete = true;
    return true;
}
