import { render, screen } from '@testing-library/react';

test('the test environment renders React', () => {
  render(<p>hello</p>);
  expect(screen.getByText('hello')).toBeInTheDocument();
});
