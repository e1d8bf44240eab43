// The steps of a workflow as the host's parser reads them, and a step's script run here by bash,
// as the host runs a step without a shell of its own, with fake programs first on PATH: each
// fake records its arguments and answers as the test tells it.
import { spawnSync } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { convertWorkflowTemplate, NoOperationTraceWriter, parseWorkflow } from "@actions/workflow-parser";

// Every step of every job: its job, its name, its script and its environment, as text; an
// expression stays as written, `${{ github.token }}`.
export async function stepsOf(name, content) {
  const parsed = parseWorkflow({ name, content }, new NoOperationTraceWriter());
  const workflow = await convertWorkflowTemplate(parsed.context, parsed.value);
  const steps = [];
  for (const job of workflow.jobs) {
    for (const step of job.steps ?? []) {
      const env = {};
      for (const pair of step.env ?? []) {
        env[pair.key.toString()] = pair.value.toString();
      }
      steps.push({ job: job.id.value, name: step.name?.toString() ?? "", run: step.run?.toString() ?? "", env });
    }
  }
  return steps;
}

// Each call of a fake is its name and its arguments, each ended by US, the call ended by RS.
const recordCall = `{ for word in "\${0##*/}" "$@"; do printf '%s\\037' "$word"; done; printf '\\036'; } >>"$FAKE_CALLS"`;

// The fakes: git, which does nothing but say it ran, and gh, which keeps one release, present
// when $FAKE_STATE/release exists, with the assets named in $FAKE_STATE/assets.
const fakes = {
  git: `#!/bin/sh
${recordCall}
echo "[git $1]"
`,
  gh: `#!/bin/sh
${recordCall}
case "$1 $2" in
"release view")
    [ -e "$FAKE_STATE/release" ] || { echo "release not found" >&2; exit 1; }
    case " $* " in
    *" --json assets --jq .assets[].name "*) cat "$FAKE_STATE/assets" ;;
    *" --json "*) echo "fake gh: only --json assets --jq .assets[].name is known" >&2; exit 2 ;;
    *) echo "title: a release" ;;
    esac ;;
"release create") touch "$FAKE_STATE/release" "$FAKE_STATE/assets" ;;
"release upload") ;;
*) echo "fake gh: unknown command $*" >&2; exit 2 ;;
esac
`,
};

// Runs SCRIPT with bash -e in a scratch folder that holds FILES (relative paths), with ENV
// and the fakes first on PATH; RELEASE, when given, is the fake release's list of asset names.
// Gives the status, what it printed and the fakes' calls, each {program, args}.
export function runScript(script, { env = {}, files = [], release } = {}) {
  const scratch = mkdtempSync(join(tmpdir(), "workflow-step-"));
  try {
    const bin = join(scratch, "bin");
    const state = join(scratch, "state");
    const work = join(scratch, "work");
    mkdirSync(bin);
    mkdirSync(state);
    mkdirSync(work);
    for (const [program, text] of Object.entries(fakes)) {
      writeFileSync(join(bin, program), text);
      chmodSync(join(bin, program), 0o755);
    }
    if (release !== undefined) {
      writeFileSync(join(state, "release"), "");
      writeFileSync(join(state, "assets"), release.map((name) => `${name}\n`).join(""));
    }
    for (const file of files) {
      mkdirSync(join(work, file, ".."), { recursive: true });
      writeFileSync(join(work, file), `${file}\n`);
    }
    writeFileSync(join(scratch, "step.sh"), script);
    const calls = join(scratch, "calls");
    const result = spawnSync("bash", ["-e", join(scratch, "step.sh")], {
      cwd: work,
      encoding: "utf8",
      env: { ...env, PATH: `${bin}:${process.env.PATH}`, HOME: scratch, FAKE_CALLS: calls, FAKE_STATE: state },
    });
    let log = "";
    try {
      log = readFileSync(calls, "utf8");
    } catch {
      // No fake was called.
    }
    const made = log.split("\x1e").slice(0, -1).map((call) => {
      const [program, ...args] = call.split("\x1f").slice(0, -1);
      return { program, args };
    });
    return { status: result.status, stdout: result.stdout, stderr: result.stderr, calls: made };
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}
