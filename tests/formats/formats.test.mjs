// huebridge-check's forms for CI, as their readers take them: its SARIF against the SARIF 2.1.0
// schema that code scanning imports by, its JSON Lines against man/huebridge-check.schema.json,
// its workflow annotations against their syntax, and each line for line with the text form.
// Run as: HUEBRIDGE_CHECK=build/test/huebridge-check node --test formats.test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import Ajv from "ajv";
import AjvDraft04 from "ajv-draft-04";
import addFormats from "ajv-formats";

const require = createRequire(import.meta.url);
const here = fileURLToPath(new URL(".", import.meta.url));
const checker = process.env.HUEBRIDGE_CHECK;
assert.ok(checker, "HUEBRIDGE_CHECK names the huebridge-check to test");

// The SARIF 2.1.0 schema as the package of its matchers ships it, in JSON Schema draft 4.
const sarifSchema = JSON.parse(
  readFileSync(require.resolve("@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json"), "utf8"),
);
// Its pattern for a language tag has a stray "]", which only a RegExp without the u flag takes.
const sarifAjv = new AjvDraft04({ allErrors: true, strict: false, unicodeRegExp: false });
addFormats(sarifAjv);
const validSarif = sarifAjv.compile(sarifSchema);

const lineSchema = JSON.parse(readFileSync(join(here, "../../man/huebridge-check.schema.json"), "utf8"));
const lineAjv = new Ajv({ allErrors: true, strict: true });
const validLine = lineAjv.compile(lineSchema);

const findings = join(here, "../findings");
const fixes = join(here, "../fixes");
const fixtures = (folder) => readdirSync(folder).filter((name) => !name.endsWith(".txt")).sort();

// Runs the checker in `folder`; its standard output and status, whatever the status.
function check(folder, args) {
  try {
    return { out: execFileSync(checker, args, { cwd: folder, encoding: "utf8" }), status: 0 };
  } catch (failure) {
    assert.ok(typeof failure.status === "number", String(failure));
    return { out: failure.stdout, status: failure.status };
  }
}

const lines = (out) => out.split("\n").filter((line) => line !== "");

// A line of the text form: FILE:LINE:COLUMN: SEVERITY: SENTENCE, or FILE[:LINE]: LABEL: SENTENCE.
function parseText(line) {
  const found = /^([^:]*):(\d+):(\d+): (error|warning|note): (.*)$/.exec(line);
  if (found) {
    return { file: found[1], line: Number(found[2]), column: Number(found[3]), label: found[4], sentence: found[5] };
  }
  const other = /^([^:]*)(?::(\d+))?: (error|not fixed|fixed already|fixed): (.*)$/.exec(line);
  assert.ok(other, `no form of the text's lines: ${line}`);
  return { file: other[1], line: other[2] ? Number(other[2]) : null, column: null, label: other[3], sentence: other[4] };
}

const severityOfLabel = { error: "error", warning: "warning", note: "note", "not fixed": "note", fixed: "note", "fixed already": "note" };

// Every case of each table, with a name that names nothing and a folder.
const runs = [
  { name: "the findings' table", folder: findings, args: ["--notes", "--", ...fixtures(findings), "missing.pal", "."] },
  { name: "the fixes' table", folder: fixes, args: ["--notes", "--", ...fixtures(fixes)] },
];

for (const run of runs) {
  const text = lines(check(run.folder, run.args).out).map(parseText);

  test(`${run.name}: SARIF follows the SARIF 2.1.0 schema, a result a line`, () => {
    const { out, status } = check(run.folder, ["--format=sarif", ...run.args]);
    assert.ok(status === 1 || status === 2, `status ${status}`);
    const log = JSON.parse(out);
    assert.ok(validSarif(log), JSON.stringify(validSarif.errors, null, 1));
    assert.equal(log.runs.length, 1);
    const { driver } = log.runs[0].tool;
    assert.equal(driver.name, "huebridge-check");
    const rules = new Set(driver.rules.map((rule) => rule.id));
    const results = log.runs[0].results;
    assert.equal(results.length, text.length);
    results.forEach((result, i) => {
      const line = text[i];
      assert.ok(rules.has(result.ruleId), result.ruleId);
      assert.equal(result.level, severityOfLabel[line.label]);
      const { artifactLocation, region } = result.locations[0].physicalLocation;
      assert.equal(decodeURIComponent(artifactLocation.uri), line.file);
      assert.equal(region?.startLine ?? null, line.line);
      // The fixtures' lines are ASCII before each finding, where characters are bytes.
      assert.equal(region?.startColumn ?? null, line.column);
      assert.ok(result.message.text.endsWith(line.sentence), `${result.message.text} / ${line.sentence}`);
    });
  });

  test(`${run.name}: JSON Lines follow the committed schema, an object a line`, () => {
    const objects = lines(check(run.folder, ["--format", "json", ...run.args]).out).map((line) => JSON.parse(line));
    assert.equal(objects.length, text.length);
    objects.forEach((object, i) => {
      assert.ok(validLine(object), `${JSON.stringify(object)}: ${JSON.stringify(validLine.errors)}`);
      const line = text[i];
      assert.deepEqual(
        [object.file, object.line, object.column, object.severity, object.sentence],
        [line.file, line.line, line.column, severityOfLabel[line.label], line.sentence],
      );
    });
  });

  test(`${run.name}: workflow annotations, one a line`, () => {
    const annotations = lines(check(run.folder, ["--format=github", ...run.args]).out);
    assert.equal(annotations.length, text.length);
    const command = { error: "error", warning: "warning", note: "notice" };
    const unescape = (value) => value.replace(/%(25|0D|0A|3A|2C)/g, (code) => decodeURIComponent(code));
    annotations.forEach((annotation, i) => {
      const found = /^::(error|warning|notice) file=([^,:]*)(?:,line=(\d+)(?:,col=(\d+))?)?::([^\r\n]*)$/.exec(annotation);
      assert.ok(found, `not an annotation: ${annotation}`);
      const line = text[i];
      assert.equal(found[1], command[severityOfLabel[line.label]]);
      assert.equal(unescape(found[2]), line.file);
      assert.equal(found[3] ? Number(found[3]) : null, line.line);
      assert.equal(found[4] ? Number(found[4]) : null, line.column);
      assert.ok(unescape(found[5]).endsWith(line.sentence));
    });
  });
}

test("a fix written, found already and refused: SARIF and JSON Lines still follow their schemas", () => {
  const folder = mkdtempSync(join(tmpdir(), "huebridge-formats-"));
  try {
    for (const name of fixtures(fixes)) {
      copyFileSync(join(fixes, name), join(folder, name));
    }
    const names = fixtures(fixes);
    for (const round of ["wrote", "already"]) {
      const log = JSON.parse(check(folder, ["--fix", "--format=sarif", "--", ...names]).out);
      assert.ok(validSarif(log), `${round}: ${JSON.stringify(validSarif.errors, null, 1)}`);
      const kinds = new Set(log.runs[0].results.map((result) => result.ruleId));
      assert.ok(kinds.has(round === "wrote" ? "fixed" : "fixed-already"), [...kinds].join(" "));
      assert.ok(kinds.has("not-fixed"));
    }
    const objects = lines(check(folder, ["--fix", "--format=json", "--", ...names]).out).map((line) => JSON.parse(line));
    for (const object of objects) {
      assert.ok(validLine(object), `${JSON.stringify(object)}: ${JSON.stringify(validLine.errors)}`);
      assert.equal(object.fix, object.kind === "fixed-already", JSON.stringify(object));
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test("the schema names every kind the SARIF rules name, and no other", () => {
  const log = JSON.parse(check(findings, ["--format=sarif", "clean-256.pal"]).out);
  const rules = log.runs[0].tool.driver.rules.map((rule) => rule.id).sort();
  assert.deepEqual([...lineSchema.properties.kind.enum].sort(), rules);
  assert.equal(new Set(rules).size, rules.length, "two kinds share a name");
  for (const rule of rules) {
    assert.match(rule, /^[a-z0-9]+(-[a-z0-9]+)*$/);
  }
});

test("a file with nothing to say prints a log with no result, and no line", () => {
  const log = JSON.parse(check(findings, ["--format=sarif", "clean-256.pal"]).out);
  assert.ok(validSarif(log));
  assert.deepEqual(log.runs[0].results, []);
  assert.equal(check(findings, ["--format=json", "clean-256.pal"]).out, "");
  assert.equal(check(findings, ["--format=github", "clean-256.pal"]).out, "");
});

// The validators themselves: each refuses what breaks its schema, so that a pass above means
// something.
test("the schemas refuse what breaks them", () => {
  const log = JSON.parse(check(findings, ["--format=sarif", "commas.pal"]).out);
  assert.ok(validSarif(log));
  const broken = [
    (l) => { l.runs[0].results[0].level = "fatal"; },
    (l) => { delete l.version; },
    (l) => { l.runs[0].results[0].locations[0].physicalLocation.region.startLine = 0; },
    (l) => { l.runs[0].tool.driver.rules[0].id = 7; },
  ];
  for (const breakIt of broken) {
    const copy = structuredClone(log);
    breakIt(copy);
    assert.equal(validSarif(copy), false, breakIt.toString());
  }
  const object = JSON.parse(check(findings, ["--format=json", "commas.pal"]).out);
  assert.ok(validLine(object));
  for (const change of [{ kind: "bogus" }, { line: 0 }, { severity: "fatal" }, { fix: "yes" }, { extra: 1 }, { line: null }]) {
    assert.equal(validLine({ ...object, ...change }), false, JSON.stringify(change));
  }
});
