export * from './hataMetni';
export { HataKarti } from './HataKarti';
