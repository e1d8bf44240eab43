// The workflows of .github/workflows, read by the host's own parser against its own schema for
// them: none has an error, and the parser does find the faults a hand edit makes.
// Run as: node --import ./json_imports.mjs --test workflows.test.mjs
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { test } from "node:test";

import { convertWorkflowTemplate, NoOperationTraceWriter, parseWorkflow } from "@actions/workflow-parser";

const folder = new URL("../../.github/workflows/", import.meta.url);
const files = readdirSync(folder).filter((name) => /\.ya?ml$/.test(name)).sort();

// Every error the parser finds: the schema's, then those of turning the file into jobs, which
// knows, for one, the jobs that `needs` names.
async function errorsOf(name, content) {
  const parsed = parseWorkflow({ name, content }, new NoOperationTraceWriter());
  const errors = parsed.context.errors.getErrors().map((error) => error.message);
  if (parsed.value !== undefined && errors.length === 0) {
    const workflow = await convertWorkflowTemplate(parsed.context, parsed.value);
    errors.push(...(workflow.errors ?? []).map((error) => error.Message ?? error.message));
  }
  return errors;
}

test("there are workflows to check", () => {
  assert.ok(files.length > 0, `no workflow in ${folder.pathname}`);
});

for (const name of files) {
  test(`${name} follows the host's schema`, async () => {
    assert.deepEqual(await errorsOf(name, readFileSync(new URL(name, folder), "utf8")), []);
  });
}

// Each turns one line of ci.yml into a fault that the host would refuse the workflow for.
const faults = [
  ["a key the schema does not know", "    runs-on: ubuntu-latest", "    run-on: ubuntu-latest"],
  ["a job that needs one that is not there", "    needs: ci", "    needs: tests"],
  ["an expression left open", "startsWith(github.ref, 'refs/tags/v')", "startsWith(github.ref, 'refs/tags/v'"],
  ["a step with neither run nor uses", "        run: bash .ci/run\n", "        with: bash .ci/run\n"],
  ["a permission that does not exist", "  contents: read", "  content: read"],
];

test("the parser finds the faults of a hand edit", async (t) => {
  const ci = readFileSync(new URL("ci.yml", folder), "utf8");
  for (const [what, line, broken] of faults) {
    await t.test(what, async () => {
      assert.ok(ci.includes(line), `ci.yml has no line ${JSON.stringify(line)} to break`);
      const errors = await errorsOf("ci.yml", ci.replace(line, broken));
      assert.ok(errors.length > 0, `no error for ${what}`);
    });
  }
});
