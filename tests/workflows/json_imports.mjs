// The workflow parser imports its schema, a JSON file, as a bundler would, without the import
// attribute that Node asks for; this hook loads such a file as JSON.
import { register } from "node:module";

register("data:text/javascript," + encodeURIComponent(`
import { readFile } from "node:fs/promises";
export async function load(url, context, nextLoad) {
  if (url.endsWith(".json")) {
    return { format: "json", source: await readFile(new URL(url)), shortCircuit: true };
  }
  return nextLoad(url, context);
}`));
