#include "file_check.h"

void begin_file_check(FileCheck& check, const FixChoices& choices) {
    check.choices = choices;
    begin_view(check.view);
    check.findings.count = 0;
    check.plan = FixPlan::nothing_to_fix;
    check.decided = false;
}

bool check_file_piece(FileCheck& check, const unsigned char* bytes, std::size_t size, bool last) {
    if (check.decided) {
        return true;
    }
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
    check.plan = plan_fix(check.view, check.findings, check.choices, check.meant, check.why);
    check.decided = true;
    return true;
}
