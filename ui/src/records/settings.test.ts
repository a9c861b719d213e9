// The page's record beside the host's description of its settings table: a key added, dropped or
// given a new default on one side only fails here.

import description from '../../../src/lib/settings/settings_fields.json';
import { DEFAULT_SETTINGS, type EditorSettings } from './settings';

interface DescribedField {
  key: string;
  kind: string;
  required: boolean;
  default?: unknown;
}

const settingsFields: DescribedField[] = description.AppSettings;

test("the page's defaults are the host's, key for key and in the host's order", () => {
  const withDefault = settingsFields.filter((field) => 'default' in field);
  expect(Object.keys(DEFAULT_SETTINGS)).toEqual(withDefault.map((field) => field.key));
  expect(DEFAULT_SETTINGS).toEqual(Object.fromEntries(withDefault.map((field) => [field.key, field.default])));
});

test('a key the host keeps only once chosen is optional on the page and absent from its defaults', () => {
  const chosenOnly: (keyof EditorSettings)[] = ['enableColumnSelection'];
  expect(settingsFields.filter((field) => !('default' in field)).map((field) => field.key)).toEqual(chosenOnly);
  for (const key of chosenOnly) expect(DEFAULT_SETTINGS).not.toHaveProperty(key);
});
