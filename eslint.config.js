import js from '@eslint/js';
import tseslint from 'typescript-eslint';

export default tseslint.config(
  { ignores: ['node_modules', 'build', 'ui', 'standin-service'] },
  js.configs.recommended,
  ...tseslint.configs.strict,
);
