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
    // Kept in locals while the loop runs, so that they can live in registers, and handed back
    // where it pauses.
    RiffPalette& out = conversion.palette;
    PaletteEntry entry = conversion.entry;
    EntryReading reading = conversion.reading;
    int written = conversion.entries_written;
    bool in_bulk = conversion.in_bulk;
    while (written < kPaletteEntries) {
        // Runs of plain lines go straight into the palette, many entries at a time.
        if (in_bulk && at_entry_start(reading)) {
            const int plain = read_plain_entries(input, entry, reserve_entries(out, kPaletteEntries - written));
            if (plain > 0) {
                commit_entries(out, plain);
                written += plain;
                continue;
            }
            in_bulk = plain == 0;
        }
        if (input.record != nullptr) {
            input.record->entry = written;
        }
        if (read_entry(input, entry, reading) == kReadingPaused) {
            conversion.entry = entry;
            conversion.reading = reading;
            conversion.entries_written = written;
            conversion.in_bulk = in_bulk;
            return false;
        }
        write_entry(out, entry);
        ++written;
    }
    conversion.entry = entry;
    conversion.reading = reading;
    conversion.entries_written = written;
    write_trailer(out);
    conversion.complete = true;
    return true;
}
