// Modal dialogs within the page: the one-line prompt of a run (确定 / 取消, Return and
// Escape), messages, and the frame the other dialogs fill.
EI.dialog = (() => {
  const modal = () => document.getElementById('modal');
  const { el } = EI.sheet;

  // Shows `body` (nodes) with buttons; resolves with the value of the button pressed.
  function open(title, body, buttons, focus) {
    return new Promise((resolve) => {
      const box = el('div', { class: 'dialog', role: 'dialog', 'aria-modal': 'true', 'aria-label': title },
        el('div', { class: 'title', text: title }), ...body);
      const row = el('div', { class: 'buttons' });
      const close = (value) => {
        modal().hidden = true;
        modal().replaceChildren();
        document.removeEventListener('keydown', keys, true);
        resolve(value);
      };
      for (const b of buttons) {
        const button = el('button', { type: 'button', id: b.id || '', text: b.text });
        button.addEventListener('click', () => close(b.value()));
        row.append(button);
      }
      box.append(row);
      const keys = (e) => {
        if (e.key === 'Escape') { e.preventDefault(); close(buttons.find((b) => b.cancel)?.value() ?? null); }
        if (e.key === 'Enter' && !(e.target instanceof HTMLButtonElement)) {
          e.preventDefault();
          close(buttons.find((b) => b.default)?.value() ?? null);
        }
      };
      document.addEventListener('keydown', keys, true);
      modal().replaceChildren(box);
      modal().hidden = false;
      (focus || row.querySelector('button'))?.focus();
    });
  }

  return {
    open,
    // The run's one-line prompt: the answer typed, or null when cancelled.
    prompt(text, prefill = '') {
      const input = el('input', { type: 'text', id: 'promptInput', 'aria-label': text });
      input.value = prefill;
      const p = open(text, [input], [
        { id: 'promptOk', text: '确定', default: true, value: () => input.value },
        { id: 'promptCancel', text: '取消', cancel: true, value: () => null }], input);
      input.select();
      return p;
    },
    message(title, text) {
      return open(title, [el('div', { id: 'messageText', text })], [{ id: 'messageOk', text: '确定', default: true, cancel: true, value: () => true }]);
    },
  };
})();
