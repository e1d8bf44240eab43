/*
 * Hands a file's pieces to the view until it is decided, lists the findings, then plans the fix,
 * first waiting for more bytes where one is called for and the view does not yet hold all it
 * keeps. Once a call has returned true, later pieces are ignored until begin_file_check runs
 * again.
 */
#include "file_check.h"

namespace {

bool is_other_text_palette(FindingKind kind) {
    switch (kind) {
    case FindingKind::gimp_palette:
    case FindingKind::paint_net_palette:
    case FindingKind::hex_colour_list:
    case FindingKind::css_colour_list:
    case FindingKind::csv_colour_table:
    case FindingKind::json_colour_list:
        return true;
    default:
        return false;
    }
}

// The finding that a file is a palette of another text format says whether the fix reads it,
// which only the fix knows.
void note_fix_in_findings(FileCheck& check) {
    for (int i = 0; i < check.findings.count; ++i) {
        Finding& finding = check.findings.items[i];
        if (is_other_text_palette(finding.kind)) {
            finding.value = check.plan == FixPlan::fixed ? 1 : 0;
        }
    }
}

}  // namespace

void begin_file_check(FileCheck& check) {
    begin_view(check.view);
    check.findings.count = 0;
    check.plan = FixPlan::nothing_to_fix;
    check.decided = false;
}

bool check_file_piece(FileCheck& check, const unsigned char* bytes, std::size_t size, bool last) {
    if (check.decided) {
        return true;
    }
    // Read before the piece is handed over, so that the findings are not listed again on calls
    // that only gather bytes for the fix.
    const bool listed = check.view.decided;
    if (!view_piece(check.view, bytes, size, last)) {
        return false;
    }
    if (!listed) {
        list_findings(check.view, check.findings);
    }
    if (fix_called_for(check.findings) && !holds_all_it_keeps(check.view)) {
        return false;
    }
    check.plan = plan_fix(check.view, check.findings, check.meant, check.why);
    // Must follow plan_fix, as it copies the plan's outcome into the findings.
    note_fix_in_findings(check);
    check.decided = true;
    return true;
}
