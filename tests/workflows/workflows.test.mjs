// The workflows of .github/workflows, read by the host's own parser against its own schema for
// them: none has an error, and the parser does find the faults a hand edit makes. Then the
// scripts of ci.yml's steps that talk to the host, run with fake git and gh: the commit is
// fetched with the token in the only form the host's git takes, and a release's published
// files are never replaced.
// Run as: node --import ./json_imports.mjs --test workflows.test.mjs
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { test } from "node:test";

import { convertWorkflowTemplate, NoOperationTraceWriter, parseWorkflow } from "@actions/workflow-parser";

import { runScript, stepsOf } from "./steps.mjs";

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

// A fetch step's script is run with a token; what it may do is to hand git the token only as
// the Basic credentials of x-access-token, base64-encoded, as the host's checkout action sends
// them (its git answers 401 to a bearer token, even for a public repository), having masked
// that form in the log first; nothing else it prints may show the token in either form.
const token = "ghs_tokenOfTheTest0123";
const basic = Buffer.from(`x-access-token:${token}`).toString("base64");
const fetchEnv = {
  TOKEN: token,
  GITHUB_SERVER_URL: "https://host.invalid",
  GITHUB_REPOSITORY: "owner/huebridge",
  GITHUB_REF: "refs/tags/v1.2.0",
  GITHUB_SHA: "0123456789abcdef0123456789abcdef01234567",
};

function isFetch(step) {
  return /^\s*git\b.*\bfetch\b/m.test(step.run);
}

function credentialProblems(step) {
  const problems = [];
  if (step.env.TOKEN !== "${{ github.token }}") {
    problems.push(`TOKEN is ${JSON.stringify(step.env.TOKEN)}, not the job's token`);
  }
  const ran = runScript(step.run, { env: fetchEnv });
  if (ran.status !== 0) {
    problems.push(`the script ends with status ${ran.status}: ${ran.stderr}`);
  }
  const fetches = ran.calls.filter((call) => call.program === "git" && call.args.includes("fetch"));
  if (fetches.length !== 1) {
    problems.push(`the script runs git fetch ${fetches.length} times`);
  }
  for (const { args } of fetches) {
    const headers = args.filter((arg, at) => args[at - 1] === "-c" && arg.startsWith("http.extraheader="));
    const expected = `http.extraheader=AUTHORIZATION: basic ${basic}`;
    if (headers.length !== 1 || headers[0] !== expected) {
      problems.push(`git fetch is given ${JSON.stringify(headers)}, not [${JSON.stringify(expected)}]`);
    }
    if (!args.includes(`${fetchEnv.GITHUB_SERVER_URL}/${fetchEnv.GITHUB_REPOSITORY}`)) {
      problems.push(`git fetch names no repository of the host: ${JSON.stringify(args)}`);
    }
    if (args.some((arg) => arg.includes(token))) {
      problems.push("git fetch is given the token itself");
    }
  }
  const lines = ran.stdout.split("\n");
  const mask = lines.indexOf(`::add-mask::${basic}`);
  const firstGit = lines.findIndex((line) => line.startsWith("[git "));
  if (mask < 0 || (firstGit >= 0 && mask > firstGit)) {
    problems.push(`the Basic credentials are not masked before git runs:\n${ran.stdout}`);
  }
  if (lines.some((line, at) => at !== mask && (line.includes(token) || line.includes(basic)))) {
    problems.push(`the log shows the token:\n${ran.stdout}`);
  }
  return problems;
}

test("every fetch step hands git the token as Basic credentials, masked", async () => {
  const ci = readFileSync(new URL("ci.yml", folder), "utf8");
  const fetching = (await stepsOf("ci.yml", ci)).filter(isFetch);
  assert.deepEqual(fetching.map((step) => step.job), ["ci", "release"]);
  for (const step of fetching) {
    assert.deepEqual(credentialProblems(step), [], `${step.job}: ${step.name}`);
  }
});

// Each turns ci.yml's fetch into one that the host's git refuses, or that leaks the token.
const credentialFaults = [
  [
    "a bearer token",
    'git -c http.extraheader="AUTHORIZATION: basic $credentials" fetch',
    'git -c http.extraheader="AUTHORIZATION: bearer $TOKEN" fetch',
  ],
  ["the token itself as Basic", "'x-access-token:%s' \"$TOKEN\" | base64", "'%s' \"$TOKEN\" | base64"],
  ["the credentials unmasked", 'echo "::add-mask::$credentials"', 'echo "credentials made"'],
  ["the credentials shown", 'echo "::add-mask::$credentials"', 'echo "::add-mask::$credentials"; echo "$credentials"'],
  ["a token from elsewhere", "TOKEN: ${{ github.token }}", "TOKEN: ${{ github.actor }}"],
];

test("the check of the fetch steps finds each fault", async (t) => {
  const ci = readFileSync(new URL("ci.yml", folder), "utf8");
  for (const [what, line, broken] of credentialFaults) {
    await t.test(what, async () => {
      assert.ok(ci.includes(line), `ci.yml has no ${JSON.stringify(line)} to break`);
      const steps = (await stepsOf("ci.yml", ci.replaceAll(line, broken))).filter(isFetch);
      for (const step of steps) {
        assert.notDeepEqual(credentialProblems(step), [], `${step.job}: no problem found with ${what}`);
      }
    });
  }
});

// The release step, run on the files of a release folder against a fake release in each state
// a run can find it in: it attaches every file where the release has none of their names, and
// where it has one, attaches nothing, fails and says which; it never asks gh to replace a file.
const releaseFiles = ["huebridge_1.2.0-1_amd64.deb", "huebridge-1.2.0-win64.zip", "huebridge.html", "SHA256SUMS"];
const releaseCases = [
  { what: "no release yet", release: undefined, creates: true, uploads: true },
  { what: "a release without files", release: [], creates: false, uploads: true },
  { what: "a release with other files", release: ["notes.txt"], creates: false, uploads: true },
  { what: "a release with one of the files", release: ["notes.txt", "huebridge.html"], clashes: ["huebridge.html"] },
  { what: "a release with every file", release: releaseFiles, clashes: releaseFiles },
];

function releaseProblems(script, { what, release, creates, uploads, clashes = [] }) {
  const ran = runScript(script, {
    env: { GITHUB_REF_NAME: "v1.2.0", GH_TOKEN: token, GH_REPO: "owner/huebridge" },
    files: releaseFiles.map((name) => `build/dist/huebridge-1.2.0/${name}`),
    release,
  });
  const problems = [];
  const made = (command) => ran.calls.filter((call) => call.program === "gh" && call.args.slice(0, 2).join(" ") === command);
  const created = made("release create");
  const uploaded = made("release upload");
  if (ran.calls.some((call) => call.args.includes("--clobber"))) {
    problems.push("gh is asked to replace files");
  }
  if ((created.length === 1) !== Boolean(creates) || created.length > 1) {
    problems.push(`release create ran ${created.length} times`);
  }
  if (clashes.length === 0) {
    const names = uploaded.flatMap((call) => call.args.slice(3)).map((path) => path.split("/").pop()).sort();
    if (ran.status !== 0 || uploaded.length !== 1 || uploaded[0].args[2] !== "v1.2.0") {
      problems.push(`status ${ran.status}, ${uploaded.length} uploads: ${ran.stdout}${ran.stderr}`);
    }
    if (names.join(" ") !== [...releaseFiles].sort().join(" ")) {
      problems.push(`uploads ${names.join(" ")}`);
    }
  } else {
    if (ran.status === 0 || uploaded.length !== 0) {
      problems.push(`status ${ran.status} and ${uploaded.length} uploads where the release has ${clashes.join(" ")}`);
    }
    const said = ran.stdout + ran.stderr;
    for (const name of clashes) {
      if (!said.includes(name)) {
        problems.push(`does not say that the release has ${name}: ${said}`);
      }
    }
  }
  return problems.map((problem) => `${what}: ${problem}`);
}

function attachStep(steps) {
  const attaching = steps.filter((step) => /\bgh release upload\b/.test(step.run));
  assert.equal(attaching.length, 1, "one step attaches the release's files");
  return attaching[0];
}

test("the release step attaches files to a release that lacks them, and replaces none", async (t) => {
  const step = attachStep(await stepsOf("ci.yml", readFileSync(new URL("ci.yml", folder), "utf8")));
  assert.equal(step.job, "release");
  for (const state of releaseCases) {
    await t.test(state.what, () => assert.deepEqual(releaseProblems(step.run, state), []));
  }
});

// Each makes the release step replace, or attach beside, a file that the release has already.
const releaseFaults = [
  ["the files replaced", 'gh release upload "$GITHUB_REF_NAME" "${files[@]}"', 'gh release upload "$GITHUB_REF_NAME" --clobber "${files[@]}"'],
  ["a clash that does not stop the step", "            exit 1\n", "            true\n"],
  ["the assets not looked at", "--json assets --jq '.assets[].name'", "--json name --jq '.name'"],
];

test("the check of the release step finds each fault", async (t) => {
  const ci = readFileSync(new URL("ci.yml", folder), "utf8");
  for (const [what, line, broken] of releaseFaults) {
    await t.test(what, async () => {
      assert.ok(ci.includes(line), `ci.yml has no ${JSON.stringify(line)} to break`);
      const step = attachStep(await stepsOf("ci.yml", ci.replace(line, broken)));
      const problems = releaseCases.flatMap((state) => releaseProblems(step.run, state));
      assert.notDeepEqual(problems, [], `no problem found with ${what}`);
    });
  }
});
